// LateClose: the last reference to a replaced file or folder let go off the calling thread.
#pragma once

#include <string>

namespace engine {

/**
 * A descriptor (O_PATH, no link followed) that keeps what stands at `path` alive while a rename
 * replaces it, or -1 when nothing can be held there. The file system frees the blocks of a
 * replaced file or folder when its last reference goes, and on a disk that discards freed
 * blocks that waits for the disk; held, the rename itself frees nothing. Any thread.
 */
int holdForReplacement(const std::string& path);

/**
 * Closes `fd` on a background thread, in the order handed over; inline when no thread can be
 * started. -1 is ignored. Only for descriptors nothing else uses any more. Any thread.
 */
void closeLater(int fd);

/**
 * Flushes the folder open at `dirFd` to disk and closes it, on the same background thread and in
 * the same order as closeLater; inline when no thread can be started. -1 is ignored. For the
 * flush that makes a finished rename durable: the caller does not wait on the disk for it; a
 * normal exit of the process (std::exit, or a return from main) does, for all handed over.
 */
void flushFolderLater(int dirFd);

/** Returns once every descriptor handed to closeLater or flushFolderLater before the call is
 *  flushed and closed. Any thread. */
void finishLateCloses();

} // namespace engine
