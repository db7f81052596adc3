#pragma once

// The desktop learns of changed file associations here. Desktops read (and
// watch) mimeapps.list themselves, so there is nobody to tell: a deliberate
// no-op, kept so callers state the moment.
inline void notifyShellAssociationsChanged() {}
