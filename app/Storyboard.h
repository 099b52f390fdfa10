#pragma once
// Pictures of one play at the moments that show its look: the start, the
// apron on the customer, a tool in hand, barber mode, the cut half done,
// the hand-in and the results. Each moment is seen in what the play shows
// (its trace lines and the progress bar) and drawn a set time later, once
// what it shows has settled; the first occurrence of each is kept, as
// NN-name.png in the folder. A moment the play never reached has no
// picture; the run says which.

#include <string>
#include <vector>

namespace engine {
class Renderer;
}

namespace salon {

class Storyboard {
public:
    // The moments, in the order a play reaches them.
    static const std::vector<std::string>& MomentNames();

    // Makes the folder; false with `error` when it cannot be made.
    bool Open(const std::string& folder, std::string& error);

    // After each frame: the frame time, and the trace lines the frame gave.
    void AfterFrame(double dt, const std::vector<std::string>& lines, engine::Renderer& renderer);

    // The pictures written so far, and the moments never reached.
    const std::vector<std::string>& written() const { return written_; }
    std::vector<std::string> missed() const;
    // Why a picture could not be written; empty when all could.
    const std::string& error() const { return error_; }

private:
    struct Moment {
        double due = -1;  // when to draw it, in run time; < 0 not yet seen
        bool taken = false;
    };
    void See(size_t moment, double delay);

    std::string folder_;
    double elapsed_ = 0;
    double barberAt_ = -1;
    std::vector<Moment> moments_;
    std::vector<std::string> written_;
    std::string error_;
};

}  // namespace salon
