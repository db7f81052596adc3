#!/usr/bin/env python3
"""Holds every source file to the layer order of cmake/Layers.cmake.

Reads the list the build writes (layers.txt: the layers bottom to top, a line
"--", then "<layer> <file>" per file) and fails when a file includes a header
of a layer above its own, or when a source file in a layer's folder belongs to
no layer.

  check_layers.py <layers.txt>
  check_layers.py --self-test
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = ('.cpp', '.h', '.c')


def read_list(path):
    with open(path, encoding='utf-8') as f:
        head, _, tail = f.read().partition('\n--\n')
    order = [line.strip() for line in head.splitlines() if line.strip()]
    files = {}
    for line in tail.splitlines():
        if line.strip():
            layer, file = line.split(' ', 1)
            files[os.path.normpath(file)] = layer
    return order, files


def check(order, files):
    rank = {layer: i for i, layer in enumerate(order)}
    by_name = {}
    for path in files:
        by_name.setdefault(os.path.basename(path), []).append(path)
    faults = []

    folders = {os.path.dirname(path) for path in files}
    for folder in sorted(folders):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.endswith(SOURCE_SUFFIXES) and path not in files:
                faults.append(f'{path}: belongs to no layer')

    for path, layer in sorted(files.items()):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            candidates = by_name.get(os.path.basename(name), [])
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            target = beside if beside in files else (candidates[0] if len(candidates) == 1 else None)
            if target is None:
                continue   # Qt's, the system's or a generated file
            if rank[files[target]] > rank[layer]:
                faults.append(f'{path} ({layer}) includes {name} ({files[target]}), a layer above its own')
    return faults


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(rel, text):
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
            return path
        low = write('low/Low.h', '#pragma once\n')
        high = write('high/High.h', '#include "Low.h"\n')
        upward = write('low/Up.cpp', '#include "High.h"\n#include <QWidget>\n')
        stray = write('high/Stray.cpp', '')
        order = ['low', 'high']
        files = {low: 'low', high: 'high', upward: 'low'}
        faults = check(order, files)
        expected = {f'{upward} (low) includes High.h (high), a layer above its own',
                    f'{stray}: belongs to no layer'}
        if set(faults) != expected:
            print('self-test failed:', faults)
            return 1
        del files[upward]
        os.remove(upward)
        os.remove(stray)
        if check(order, files):
            print('self-test failed: a clean tree has faults')
            return 1
    return 0


def main(argv):
    if argv[1:] == ['--self-test']:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    order, files = read_list(argv[1])
    faults = check(order, files)
    for fault in faults:
        print(fault)
    print(f'{len(files)} files in {len(order)} layers, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
