#pragma once

// The desktop learns of changed file associations here. The associations live
// in the program's own registry store, which no Linux desktop reads, so there
// is nobody to tell: a deliberate no-op, kept so callers state the moment.
inline void notifyShellAssociationsChanged() {}
