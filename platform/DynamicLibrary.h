#pragma once
#include <dlfcn.h>

#include <cstdio>

// Libraries only some runs need are opened at their first use rather than
// linked, so every start does not load and relocate them. Their functions are
// taken by name into pointers of the header's own types.
template <class F>
bool BindSymbol(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

// The library by its file name, loaded for the rest of the run; null, with
// the loader's reason on stderr, when it cannot be opened.
inline void* OpenLibrary(const char* fileName, const char* what)
{
    void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        std::fprintf(stderr, "%s is not available: %s\n", what, ::dlerror());
    return library;
}
