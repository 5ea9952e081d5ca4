// The file that a write to a path reaches. A symbolic link is followed to the
// end of its chain, one link at a time, whether or not that end exists yet:
// writing through a link to a file not made yet makes that file, as opening
// the link for writing would, and leaves the link a link.
#ifndef LOM_FILES_LINKTARGET_H
#define LOM_FILES_LINKTARGET_H

#include <string>

namespace lom {

// The most links followed in a chain before it counts as a loop, as the
// system counts them.
inline constexpr int kMaxLinksFollowed = 40;

struct LinkTarget {
  std::string path;  // the path itself when it is no link; empty on an error
  int error = 0;     // ELOOP for a chain too long, or why a link could not be read
};

// A relative link is taken from the folder of the link that holds it. The
// folders on the way are not resolved: renaming within the target's folder
// needs only the target's own name to be no link.
LinkTarget FollowLinks(const std::string& path);

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path);

}  // namespace lom

#endif
