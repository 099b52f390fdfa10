#pragma once
// The files a run reads and writes, checked before any output is created:
// an output that is one of the run's inputs, another output, or a file of the
// data folder would be truncated by the very run that needs it (a recording
// replayed from ./r.txt and recorded to r.txt, a trace written over the
// store). Files are compared by what they are, the device and inode they
// come to after links are followed, never by how the command line spells
// them.

#include <string>
#include <vector>

namespace salon {

struct RunFile {
    std::string option;  // the option or role that names it, for the message
    std::string path;
};

// The reason the files clash, as one line, or "" when every output stands
// apart from the inputs, from the other outputs and from the data folder.
std::string FindFileClash(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs,
                          const std::string& dataFolder);

}  // namespace salon
