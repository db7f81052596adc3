#pragma once
#include <dlfcn.h>

// Libraries only some runs need are opened at their first use rather than
// linked, so every start does not load and relocate them. Their functions are
// taken by name into pointers of the header's own types.
template <class F>
bool BindSymbol(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}
