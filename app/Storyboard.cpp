/*
 * Watches a run's trace lines for the signs of seven moments and writes a PNG of each one reached.
 * AfterFrame matches the lines, See turns a first sign into a due time on the elapsed_ clock, and
 * the closing loop takes the last drawn frame once that time has come. Open must succeed first, as
 * it sizes moments_; until then AfterFrame does nothing.
 */
#include "app/Storyboard.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/backend/Renderer.h"
#include "engine/core/Log.h"
#include "engine/storage/Png.h"
#include "engine/ui/Image.h"
#include "src/gameplay/Manager.h"

namespace salon {

namespace {

// The order is shared with MomentNames and numbers the picture files; kMoments is the count.
enum MomentId : size_t { kStart, kApron, kTools, kBarber, kMidCut, kHandIn, kResults, kMoments };

// How long after its sign each moment is drawn: the fade has lifted, the
// cape has settled, the hand has brought the tool up, the camera has come
// round, the card has filled.
constexpr double kStartDelay = 1.0;
constexpr double kApronDelay = 0.4;
constexpr double kToolDelay = 0.5;
constexpr double kBarberDelay = 1.5;
constexpr double kHandInDelay = 0.5;
constexpr double kResultsDelay = 0.6;
// The cut is half done at this much progress, or this long into barber mode.
constexpr float kMidCutProgress = 0.4f;
constexpr double kMidCutLatest = 40.0;

bool Has(std::string_view line, std::string_view fragment) { return line.find(fragment) != std::string_view::npos; }

}  // namespace

const std::vector<std::string>& Storyboard::MomentNames() {
    static const std::vector<std::string> names = {"start", "apron", "tools", "barber", "midcut", "handin", "results"};
    return names;
}

bool Storyboard::Open(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot make the storyboard folder '" + folder + "': " + (ec ? ec.message() : "not a folder");
        return false;
    }
    folder_ = folder;
    moments_.assign(kMoments, {});
    return true;
}

void Storyboard::See(size_t moment, double delay) {
    // Only the first sign counts; a repeat would otherwise keep pushing the picture back.
    if (moments_[moment].due < 0) moments_[moment].due = elapsed_ + delay;
}

void Storyboard::AfterFrame(double dt, const std::vector<std::string>& lines, engine::Renderer& renderer) {
    if (folder_.empty()) return;
    elapsed_ += dt;
    for (const std::string& l : lines) {
        // Matches raw text, so the fragments must stay exactly as the trace writes them, with no
        // space after the colon.
        if (Has(l, "\"kind\":\"fade\"") && Has(l, "OnFadedOut")) See(kStart, kStartDelay);
        else if (Has(l, "\"kind\":\"adjusted\"") && Has(l, "\"object\":\"Apron\"")) See(kApron, kApronDelay);
        else if (Has(l, "\"kind\":\"pick\"") && !Has(l, "\"object\":\"Apron\"")) See(kTools, kToolDelay);
        else if (Has(l, "\"kind\":\"mode\"") && Has(l, "\"mode\":\"barber\"")) {
            See(kBarber, kBarberDelay);
            if (barberAt_ < 0) barberAt_ = elapsed_;
        } else if (Has(l, "\"kind\":\"customer\"") && Has(l, "\"event\":\"judged\""))
            // The card is up and the screen has come back from dark.
            See(kHandIn, kHandInDelay);
        else if (Has(l, "\"kind\":\"results\"")) See(kResults, kResultsDelay);
    }
    // This runs ahead of the picture loop because See with no delay makes the moment due in this
    // same frame. Without a manager or bar only time decides: barber mode seen at 10 seconds makes
    // the moment due at about 50.
    if (barberAt_ >= 0 && moments_[kMidCut].due < 0) {
        const Manager* m = Manager::manager.get();
        const engine::Image* bar = m ? m->innerBar.get() : nullptr;
        if ((bar && bar->fillAmount() >= kMidCutProgress) || elapsed_ - barberAt_ >= kMidCutLatest) See(kMidCut, 0);
    }
    for (size_t i = 0; i < moments_.size(); ++i) {
        Moment& m = moments_[i];
        if (m.taken || m.due < 0 || elapsed_ < m.due) continue;
        // Set before the attempt, so a failed picture is not tried again each frame; error_ keeps
        // the first reason, and missed does not list the moment.
        m.taken = true;
        engine::RgbaImage image;
        if (!renderer.ReadLastFrame(image)) {
            if (error_.empty()) error_ = "nothing is drawn, so the storyboard has no pictures";
            continue;
        }
        char name[64];
        // The index counts from 0, so kStart becomes 01-start.png and the files sort in the order
        // of the enum.
        std::snprintf(name, sizeof name, "%02zu-%s.png", i + 1, MomentNames()[i].c_str());
        const std::string path = (std::filesystem::path(folder_) / name).string();
        if (!engine::WritePngFile(path, image)) {
            if (error_.empty()) error_ = "cannot write the storyboard picture '" + path + "'";
            continue;
        }
        written_.push_back(path);
        engine::Log::Info("storyboard: " + MomentNames()[i] + " -> " + path);
    }
}

std::vector<std::string> Storyboard::missed() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < moments_.size(); ++i)
        if (!moments_[i].taken) out.push_back(MomentNames()[i]);
    return out;
}

}  // namespace salon
