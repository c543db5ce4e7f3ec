/*
 * Turns the sounds playing in the current scene into a short list of captions and writes that list
 * into one text widget. Each Update passes every audio source to Hear, which adds a line or
 * extends the life of a matching one, then drops the expired lines and calls Show. Show compares
 * the list with the copy it last displayed and touches the widget only on a difference. Update
 * must hear before it drops, so that a sound still playing renews its line first.
 */
#include "app/settings/subtitles.h"

#include <algorithm>

#include "engine/media/audio_mix.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/widgets.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace app {

namespace {

// Clips by the start of their names (their variants numbered after it), and what a caption says of them.
struct Caption {
    std::string_view clip;
    std::string_view caption;
};
constexpr Caption kCaptions[] = {
    {"enemy_step", "footsteps"},       {"enemy_breath", "heavy breathing"},
    {"enemy_growl", "growling"},       {"enemy_attack", "shriek"},
    {"door_open", "door creaks"},      {"door_locked", "door rattles, locked"},
    {"lock_open", "lock clicks open"}, {"vase_break", "vase shatters"},
    {"heartbeat", "heartbeat"},        {"music_hunted", "tense music"},
};

// Within this much of straight left or right (the balance of the direction heard), a sound is on that side.
constexpr float kSideBalance = 0.38f;
constexpr float kPlacedBlend = 0.5f;  // a source blended at least this far into 3-D is heard from a side

constexpr glm::vec4 kBackground{0, 0, 0, 0.6f};
constexpr int kFontSize = 30;

// The names follow the order of Side, so the two must change together. Side::None gives an empty
// string, which Show takes as a caption without a side.
const char* SideName(int side) {
    constexpr const char* kNames[] = {"", "left", "right", "ahead", "behind"};
    return kNames[side];
}

}  // namespace

Subtitles& Subtitles::Create(engine::Scene& scene) {
    engine::SceneObject& root = engine::CreateWidget(scene, "Subtitles", nullptr, engine::kFillParent);
    // The component sits on the root while only the bar beneath is shown and hidden, so an empty
    // list does not deactivate the object that has to keep updating.
    Subtitles& subtitles = root.AddComponent<Subtitles>();
    engine::SceneObject& bar = engine::CreateWidget(
        scene, "Caption", &root, {{0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0}, {0, 0}, {900, 160}});
    bar.SetActive(false);
    auto& background = bar.AddComponent<engine::Image>();
    background.color = kBackground;
    background.raycastTarget = false;  // captions never keep a press from what lies beneath
    auto& text = bar.AddComponent<engine::Text>();
    text.fontSize = kFontSize;
    subtitles.text_ = &text;
    return subtitles;
}

std::string_view Subtitles::CaptionOf(std::string_view clipName) {
    // The first matching entry wins, so a name that begins with another entry's name would have to
    // stand before it.
    for (const Caption& entry : kCaptions) {
        if (clipName.starts_with(entry.clip)) {
            return entry.caption;
        }
    }
    return {};
}

void Subtitles::SwitchOn(bool on) {
    on_ = on;
    if (!on) {
        // Update returns early from now on, so the lines are cleared and the bar hidden here.
        lines_.clear();
        Show();
    }
}

const std::string& Subtitles::text() const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string kNone;
    return text_ && text_->object().activeSelf() ? text_->text : kNone;
}

void Subtitles::Update() {
    if (!on_) {
        return;
    }
    const double now = time().realTime;
    sources_.clear();
    world().scene().FindObjectsOfType(sources_);
    for (const engine::AudioSource* source : sources_) {
        Hear(*source, now);
    }
    std::erase_if(lines_, [now](const Line& line) { return line.until < now; });
    Show();
}

void Subtitles::Hear(const engine::AudioSource& source, double now) {
    if (!source.isPlaying() || !source.enabled() || !source.clip) {
        return;
    }
    const std::string_view caption = CaptionOf(source.clip->name());
    if (caption.empty()) {
        return;
    }
    const engine::Camera* ears = engine::Camera::main(world().scene());
    const engine::ListenerPose listener =
        ears ? engine::ListenerPose{ears->node().position(), ears->node().rotation()}
             : engine::ListenerPose{};
    const engine::HeardSound heard = engine::Hear(source, source.node().position(), listener, 0);
    if (heard.gain <= 0) {
        return;
    }
    Side side = Side::None;
    if (source.spatialBlend >= kPlacedBlend) {
        // Left and right are tested first: a direction of x -0.6 and z -0.8 counts as left, though
        // it is also behind, while x 0.2 and z -0.9 counts as behind.
        side = heard.direction.x < -kSideBalance  ? Side::Left
               : heard.direction.x > kSideBalance ? Side::Right
               : heard.direction.z < 0            ? Side::Behind
                                                  : Side::Ahead;
    }
    // The side is part of the match, so footsteps passing from left to right get a second line
    // while the first runs out its 1.5 seconds.
    const auto same = [&](const Line& line) { return line.caption == caption && line.side == side; };
    if (const auto line = std::find_if(lines_.begin(), lines_.end(), same); line != lines_.end()) {
        line->until = now + kLingerSeconds;
        return;
    }
    if (lines_.size() == kMaxLines) {
        lines_.erase(lines_.begin());  // the oldest makes way
    }
    // The caption views a string literal of the table, so the line may outlast the source and its
    // clip.
    lines_.push_back({caption, side, now + kLingerSeconds});
}

// The text changes only when the lines do.
void Subtitles::Show() {
    // The expiry time is left out, because it moves on every frame while a sound plays and would
    // force a rewrite each time.
    const auto sameLines = [](const Line& a, const Line& b) {
        return a.caption == b.caption && a.side == b.side;
    };
    if (!text_ || std::equal(lines_.begin(), lines_.end(), shown_.begin(), shown_.end(), sameLines)) {
        return;
    }
    shown_ = lines_;
    std::string text;
    for (const Line& line : lines_) {
        const char* side = SideName(static_cast<int>(line.side));
        // Two lines come out as "[footsteps, left]", a line break, and "[heartbeat]".
        text += (text.empty() ? "[" : "\n[") + std::string(line.caption) + (*side ? ", " : "") + side + "]";
    }
    text_->text = std::move(text);
    text_->object().SetActive(!lines_.empty());
}

}  // namespace app
