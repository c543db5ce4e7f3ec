/*
 * Turns a floor plan into a grid of surfaces, colours it, blends three layers of marks over it and
 * writes a PNG. Later fills overwrite earlier ones, so walls cover the floor and hiding spots
 * cover both. The surface grid is kept beside the colours because the overlays consult it to stay
 * on ground and floor. Hence the order of calls in WriteHeatMap: the fills first, then Paint, then
 * the overlays, then Write. The heat grids are read as starting at the low corner of the plan's
 * bounds, the same corner the picture is laid out from.
 */
#include "app/playtest/heat_map.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "app/playtest/tallies.h"

namespace app::playtest {

namespace {

constexpr float kLongSidePixels = 1000;  // the map's longer side, about
constexpr float kBlurMetres = 0.5f;      // how far one mark's shade spreads

// What a pixel of the map shows before the marks: marks are laid on the ground and the floor only.
enum class Surface : unsigned char { Outside, Ground, Floor, Wall, Spot };

using Colour = glm::vec3;

Colour SurfaceColour(Surface surface) {
    switch (surface) {
        case Surface::Ground:
            return {0.66f, 0.63f, 0.58f};
        case Surface::Floor:
            return {0.93f, 0.91f, 0.87f};
        case Surface::Wall:
            return {0.24f, 0.23f, 0.22f};
        case Surface::Spot:
            return {0.15f, 0.55f, 0.25f};
        default:
            return {0.06f, 0.06f, 0.08f};
    }
}

// A layer of marks: its colour and how opaque its densest place is.
struct Shade {
    Colour colour;
    float strongest;
};

constexpr Shade kWalks{{0.18f, 0.44f, 0.84f}, 0.45f};
constexpr Shade kSeen{{1.0f, 0.55f, 0.0f}, 0.9f};
constexpr Shade kCaught{{0.8f, 0.0f, 0.12f}, 0.95f};

// The grid's counts spread by a Gaussian of kBlurMetres, across and then along.
std::vector<float> Blurred(const HeatGrid& grid) {
    const float sigma = kBlurMetres / HeatGrid::kCellMetres;
    // Three sigmas to each side hold about 99.7 % of the bell curve, so little is lost by cutting
    // it there.
    const int reach = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel;
    for (int i = -reach; i <= reach; ++i) {
        // The weights are not scaled to a sum of 1: Overlay divides by the densest value, where a
        // common factor cancels out.
        kernel.push_back(std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma)));
    }
    const int w = grid.width(), h = grid.height();
    const auto at = [w](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    // A Gaussian splits into one pass per axis, so a cell costs two runs of 2 * reach + 1 samples
    // and not the square of that number. Each pass writes to a new array, since blurring in place
    // would read values already blurred.
    const auto pass = [&](const auto& from, glm::ivec2 step) {
        std::vector<float> to(from.size(), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int k = -reach; k <= reach; ++k) {
                    const int fx = x + k * step.x, fy = y + k * step.y;
                    // Cells beyond the grid count as empty; their weight is dropped and not shared
                    // among the others.
                    if (fx >= 0 && fx < w && fy >= 0 && fy < h) {
                        to[at(x, y)] +=
                            kernel[static_cast<size_t>(k + reach)] * static_cast<float>(from[at(fx, fy)]);
                    }
                }
            }
        }
        return to;
    };
    return pass(pass(grid.counts(), {1, 0}), {0, 1});
}

class Picture {
public:
    explicit Picture(const FloorBox& bounds) : bounds_(bounds) {
        const glm::vec2 size = bounds.max - bounds.min;
        // Whole pixels per metre: a plan of 20 x 12.5 m gets 1000 / 20 = 50 and a picture of 1000
        // x 625. The limits take over at the extremes: a 200 m plan is held at 8 and grows to 1600
        // pixels, a 1 m plan is held at 64 and stays that small.
        scale_ = std::clamp(std::round(kLongSidePixels / std::max(size.x, size.y)), 8.0f, 64.0f);
        width_ = static_cast<int>(std::ceil(size.x * scale_));
        height_ = static_cast<int>(std::ceil(size.y * scale_));
        surfaces_.assign(Pixels(), Surface::Outside);
    }

    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Surface surface) {
        // Twice the signed area of the triangle p, q, r: positive when r lies to the left of the
        // way from p to q, negative to the right, 0 on the line.
        const auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        ForEachIn(
            {glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))}, [&](size_t pixel, glm::vec2 place) {
                const float ab = side(a, b, place), bc = side(b, c, place), ca = side(c, a, place);
                // Zero passes for both windings, so two triangles sharing an edge leave no gap
                // along it.
                if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) {  // either winding
                    surfaces_[pixel] = surface;
                }
            });
    }

    void FillBox(const FloorBox& box, Surface surface) {
        ForEachIn(box, [&](size_t pixel, glm::vec2 place) {
            // ForEachIn rounds its range outward, so pixels whose middle lies just outside the box
            // have to be dropped here.
            if (box.Contains(place)) {
                surfaces_[pixel] = surface;
            }
        });
    }

    // Colours the surfaces; the marks go over them.
    void Paint() {
        pixels_.resize(Pixels());
        std::transform(surfaces_.begin(), surfaces_.end(), pixels_.begin(), SurfaceColour);
    }

    // Lays the grid's density over the ground and floor, the densest place at the shade's strongest; the
    // square root shows single marks beside dense ones.
    void Overlay(const HeatGrid& grid, Shade shade) {
        const std::vector<float> density = Blurred(grid);
        const float most = *std::max_element(density.begin(), density.end());
        // Without marks the layer has no densest place, and dividing by zero below would spoil the
        // colours with NaN.
        if (most <= 0) {
            return;
        }
        ForEachIn(bounds_, [&](size_t pixel, glm::vec2 place) {
            if (surfaces_[pixel] == Surface::Ground || surfaces_[pixel] == Surface::Floor) {
                // A place with a hundredth of the top density gets a share of 0.1, so in kSeen it
                // is blended at 0.09 and not at a barely visible 0.009. Each layer is measured
                // against its own densest place, so shades of two layers do not compare their
                // counts.
                const float share = std::sqrt(Sample(grid, density, place) / most);
                pixels_[pixel] = glm::mix(pixels_[pixel], shade.colour, shade.strongest * share);
            }
        });
    }

    engine::Status Write(const std::filesystem::path& file) const {
        std::vector<unsigned char> bytes;
        bytes.reserve(pixels_.size() * 3);
        for (const Colour pixel : pixels_) {
            for (int channel = 0; channel < 3; ++channel) {
                bytes.push_back(
                    static_cast<unsigned char>(std::lround(std::clamp(pixel[channel], 0.0f, 1.0f) * 255)));
            }
        }
        stbi_flip_vertically_on_write(0);  // rows are written top down; a screenshot may have flipped them
        // The last argument is the length of a row in bytes; the rows are packed without padding.
        if (!stbi_write_png(file.c_str(), width_, height_, 3, bytes.data(), width_ * 3)) {
            return engine::Status::Fail("could not write the heat map \"" + file.string() + "\"");
        }
        return engine::Status::Ok();
    }

private:
    size_t Pixels() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    // The floor place at the middle of a pixel: x to the right, the world's z upward (north at the top).
    glm::vec2 Place(int x, int y) const {
        return {bounds_.min.x + (static_cast<float>(x) + 0.5f) / scale_,
                bounds_.max.y - (static_cast<float>(y) + 0.5f) / scale_};
    }

    // Calls `visit(pixel index, place)` for the pixels around the box.
    template <class Visit>
    void ForEachIn(const FloorBox& box, Visit visit) const {
        // A box that reaches beyond the picture is cut at its edges, which keeps the indices given
        // to `visit` within the arrays.
        const int x0 = std::max(0, static_cast<int>(std::floor((box.min.x - bounds_.min.x) * scale_)));
        const int x1 =
            std::min(width_ - 1, static_cast<int>(std::ceil((box.max.x - bounds_.min.x) * scale_)));
        // Rows count downward while z grows upward, so the box's high edge gives the first row and
        // its low edge the last.
        const int y0 = std::max(0, static_cast<int>(std::floor((bounds_.max.y - box.max.y) * scale_)));
        const int y1 =
            std::min(height_ - 1, static_cast<int>(std::ceil((bounds_.max.y - box.min.y) * scale_)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                visit(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x),
                      Place(x, y));
            }
        }
    }

    // The density at a place, read between the four nearest cell middles.
    float Sample(const HeatGrid& grid, const std::vector<float>& density, glm::vec2 place) const {
        // Less one half because values belong to cell middles: a place 1.5 cells from the edge is
        // the middle of cell 1 and gives 1.0. At 0.2 cells from the edge it gives -0.3, whose
        // lower neighbour, -1, is clamped to cell 0 by `value`.
        const glm::vec2 cell = (place - bounds_.min) / HeatGrid::kCellMetres - 0.5f;
        const glm::ivec2 low(glm::floor(cell));
        const glm::vec2 part = cell - glm::floor(cell);
        const auto value = [&](int x, int y) {
            x = std::clamp(x, 0, grid.width() - 1);
            y = std::clamp(y, 0, grid.height() - 1);
            return density[static_cast<size_t>(y) * static_cast<size_t>(grid.width()) +
                           static_cast<size_t>(x)];
        };
        const float bottom = glm::mix(value(low.x, low.y), value(low.x + 1, low.y), part.x);
        const float top = glm::mix(value(low.x, low.y + 1), value(low.x + 1, low.y + 1), part.x);
        return glm::mix(bottom, top, part.y);
    }

    FloorBox bounds_;
    float scale_ = 1;  // pixels per metre
    int width_ = 0;
    int height_ = 0;
    std::vector<Surface> surfaces_;
    std::vector<Colour> pixels_;
};

}  // namespace

engine::Status WriteHeatMap(const Tallies& tallies, const std::filesystem::path& file) {
    const FloorPlan& plan = tallies.plan();
    Picture picture(plan.bounds);
    for (const FloorBox& ground : plan.ground) {
        picture.FillBox(ground, Surface::Ground);
    }
    // Testing i + 2 keeps all three corners within the list, and an empty floor draws nothing.
    for (size_t i = 0; i + 2 < plan.floor.size(); i += 3) {
        picture.FillTriangle(plan.floor[i], plan.floor[i + 1], plan.floor[i + 2], Surface::Floor);
    }
    for (const FloorBox& wall : plan.walls) {
        picture.FillBox(wall, Surface::Wall);
    }
    for (const HidingSpot& spot : plan.spots) {
        // A spot is a point in the plan, so it is drawn as a square of 0.4 m, still about 3 pixels
        // wide at the smallest scale of 8.
        picture.FillBox({spot.at - 0.2f, spot.at + 0.2f}, Surface::Spot);
    }
    picture.Paint();
    // Each layer is mixed over those before it, so the caught marks, up to 0.95 opaque, can all
    // but hide walks and sightings beneath them.
    picture.Overlay(tallies.walks(), kWalks);
    picture.Overlay(tallies.seen(), kSeen);
    picture.Overlay(tallies.caught(), kCaught);
    return picture.Write(file);
}

}  // namespace app::playtest
