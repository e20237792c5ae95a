#pragma once
// Gives the allocator's free pages back to the system. The C allocator keeps
// the pages of freed blocks in its heaps for reuse, so once a song's atlases
// are freed (hundreds of MB between the pixels and the texture copies) the
// process would stay that large for the rest of the run, and grow with
// every new stage whose blocks did not fit the old holes. Cheap next to what
// frees that much memory (a few ms over a few hundred MB of heap).
namespace platform {

void returnFreePages();

}  // namespace platform
