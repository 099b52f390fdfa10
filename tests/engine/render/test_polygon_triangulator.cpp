#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/slicer/PolygonTriangulator.h"

using namespace engine::slicer;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr TriangulationTolerances kTolerances{1e-12, 5e-7, 2.5e-7};

using Point = std::pair<double, double>;

// Loops over points of their own, in the order given.
struct Polygon {
    std::vector<double> x, y;
    std::vector<uint32_t> corners, loopStart{0};

    Polygon& Loop(const std::vector<Point>& points) {
        for (const Point& p : points) {
            corners.push_back(static_cast<uint32_t>(x.size()));
            x.push_back(p.first);
            y.push_back(p.second);
        }
        loopStart.push_back(static_cast<uint32_t>(corners.size()));
        return *this;
    }
    Outlines View() const {
        return {{x.data(), y.data(), static_cast<uint32_t>(x.size())},
                corners.data(),
                loopStart.data(),
                static_cast<uint32_t>(loopStart.size() - 1)};
    }
    double Cross(uint32_t a, uint32_t b, uint32_t c) const {
        return (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
    }
};

std::vector<Point> Reversed(std::vector<Point> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

// A w by h rectangle from (x0, y0), counter-clockwise, with `perEdge`
// corners along each edge (so perEdge - 1 of them on straight runs).
std::vector<Point> Rectangle(double x0, double y0, double w, double h, int perEdge = 1) {
    std::vector<Point> p;
    const Point from[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    for (int e = 0; e < 4; ++e) {
        const Point& a = from[e];
        const Point& b = from[(e + 1) % 4];
        for (int k = 0; k < perEdge; ++k) {
            double t = double(k) / perEdge;
            p.push_back({a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t});
        }
    }
    return p;
}

std::vector<Point> Circle(double cx, double cy, double r, int n) {
    std::vector<Point> p;
    for (int k = 0; k < n; ++k) p.push_back({cx + r * std::cos(2 * kPi * k / n), cy + r * std::sin(2 * kPi * k / n)});
    return p;
}

// A five-pointed star: concave at every other corner.
std::vector<Point> Star(double cx, double cy) {
    std::vector<Point> p;
    for (int k = 0; k < 10; ++k) {
        double a = 2 * kPi * k / 10, r = k % 2 ? 0.4 : 1.0;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

double LoopArea(const std::vector<Point>& p) {
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].first * p[i].second - p[i].first * p[j].second;
    return a / 2;
}

// The triangles meet along the outlines' own edges, each used once and the
// way the outline runs; every other edge is shared with a neighbour running
// the other way. Returns what is wrong, or "".
std::string TilingProblem(const Polygon& poly, const std::vector<uint32_t>& tris) {
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < tris.size(); t += 3)
        for (int k = 0; k < 3; ++k) ++edges[{tris[t + k], tris[t + (k + 1) % 3]}];
    for (size_t l = 0; l + 1 < poly.loopStart.size(); ++l) {
        for (uint32_t i = poly.loopStart[l]; i < poly.loopStart[l + 1]; ++i) {
            uint32_t j = i + 1 == poly.loopStart[l + 1] ? poly.loopStart[l] : i + 1;
            auto it = edges.find({poly.corners[i], poly.corners[j]});
            if (it == edges.end()) return "an outline edge is not a triangle's";
            if (--it->second == 0) edges.erase(it);
        }
    }
    for (const auto& [edge, n] : edges) {
        if (n != 1) return "an edge is used twice the same way";
        if (!edges.count({edge.second, edge.first})) return "an inner edge has no neighbour";
    }
    return "";
}

// The largest sum of the two angles facing an inner edge, in degrees: at
// most 180 where no triangle's circumcircle holds its neighbour's far corner.
double WorstOppositeAngles(const Polygon& poly, const std::vector<uint32_t>& tris) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> facing;  // directed edge -> the corner facing it
    for (size_t t = 0; t < tris.size(); t += 3)
        for (int k = 0; k < 3; ++k) facing[{tris[t + k], tris[t + (k + 1) % 3]}] = tris[t + (k + 2) % 3];
    auto angle = [&](uint32_t apex, uint32_t a, uint32_t b) {
        double ux = poly.x[a] - poly.x[apex], uy = poly.y[a] - poly.y[apex];
        double vx = poly.x[b] - poly.x[apex], vy = poly.y[b] - poly.y[apex];
        return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / kPi;
    };
    double worst = 0;
    for (const auto& [edge, apex] : facing) {
        auto twin = facing.find({edge.second, edge.first});
        if (twin != facing.end())
            worst =
                std::max(worst, angle(apex, edge.first, edge.second) + angle(twin->second, edge.first, edge.second));
    }
    return worst;
}

struct Case {
    const char* name;
    Polygon polygon;
    double area;    // covered
    bool delaunay;  // flipped all the way (where runs of corners on a line do not stop it)
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto add = [&](const char* name, Polygon p, double area, bool delaunay = true) {
        cases.push_back({name, std::move(p), area, delaunay});
    };
    add("square", Polygon().Loop(Rectangle(0, 0, 1, 1)), 1);
    add("dense circle", Polygon().Loop(Circle(0, 0, 1, 200)), LoopArea(Circle(0, 0, 1, 200)));
    add("star", Polygon().Loop(Star(0, 0)), LoopArea(Star(0, 0)));
    add("straight runs", Polygon().Loop(Rectangle(0, 0, 3, 1, 12)), 3, false);
    add("annulus", Polygon().Loop(Circle(0, 0, 1, 48)).Loop(Reversed(Circle(0.1, 0, 0.5, 24))),
        LoopArea(Circle(0, 0, 1, 48)) - LoopArea(Circle(0.1, 0, 0.5, 24)));
    add("square hole with runs", Polygon().Loop(Rectangle(0, 0, 4, 4, 5)).Loop(Reversed(Rectangle(1, 1, 2, 2, 4))), 12);
    add("island in a hole",
        Polygon().Loop(Rectangle(0, 0, 6, 6)).Loop(Reversed(Rectangle(1, 1, 4, 4))).Loop(Rectangle(2, 2, 2, 2)),
        36 - 16 + 4);
    add("two holes",
        Polygon().Loop(Rectangle(0, 0, 5, 2)).Loop(Reversed(Circle(1, 1, 0.5, 16))).Loop(Reversed(Star(3.5, 1))),
        10 - LoopArea(Circle(1, 1, 0.5, 16)) - LoopArea(Star(3.5, 1)));
    add("two outlines apart", Polygon().Loop(Star(0, 0)).Loop(Rectangle(3, 0, 1, 2, 3)), LoopArea(Star(0, 0)) + 2,
        false);
    add("a sliver is left out", Polygon().Loop({{0, 0}, {1, 0}, {0.5, 1e-13}}), 0);
    add("a hole alone is left out", Polygon().Loop(Reversed(Rectangle(0, 0, 1, 1))), 0);
    return cases;
}

TEST(PolygonTriangulator, CoversTheOutlinesExactly) {
    PolygonTriangulator triangulator;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> tris;
        EXPECT_TRUE(triangulator.Triangulate(c.polygon.View(), kTolerances, tris));
        ASSERT_EQ(tris.size() % 3, 0u);
        double area = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const double cross = c.polygon.Cross(tris[t], tris[t + 1], tris[t + 2]);
            EXPECT_GT(cross, 0) << "triangle " << t / 3 << " is not counter-clockwise";
            area += cross / 2;
            // None flatter than the flat tolerance: twice the area over the
            // longest edge is the smallest height.
            double longest = 0;
            for (int k = 0; k < 3; ++k) {
                uint32_t a = tris[t + k], b = tris[t + (k + 1) % 3];
                longest =
                    std::max(longest, std::hypot(c.polygon.x[b] - c.polygon.x[a], c.polygon.y[b] - c.polygon.y[a]));
            }
            EXPECT_GT(cross / longest, kTolerances.flat) << "triangle " << t / 3 << " is flat";
        }
        EXPECT_NEAR(area, c.area, 1e-12 * std::max(1.0, c.area));
        if (c.area > 0) {
            EXPECT_EQ(TilingProblem(c.polygon, tris), "");
            // A small margin: nearly cocircular corners are left as they come.
            if (c.delaunay) EXPECT_LT(WorstOppositeAngles(c.polygon, tris), 183.5);
        } else {
            EXPECT_TRUE(tris.empty());
        }
    }
}

// What is appended goes after what the list held, and the scratch kept
// between calls does not leak from one outline into the next.
TEST(PolygonTriangulator, AppendsAndForgetsThePreviousCall) {
    PolygonTriangulator triangulator;
    const std::vector<Case> cases = Cases();
    std::vector<std::vector<uint32_t>> alone;
    for (const Case& c : cases) {
        PolygonTriangulator fresh;
        fresh.Triangulate(c.polygon.View(), kTolerances, alone.emplace_back());
    }
    std::vector<uint32_t> all{7, 7, 7};
    for (size_t i = cases.size(); i-- > 0;) {
        SCOPED_TRACE(cases[i].name);
        const size_t before = all.size();
        triangulator.Triangulate(cases[i].polygon.View(), kTolerances, all);
        EXPECT_EQ(std::vector<uint32_t>(all.begin() + before, all.end()), alone[i]);
    }
    EXPECT_EQ(all[0], 7u);
}

// Outlines no triangulation can honour (crossing themselves, doubling back,
// all their corners in one place) end in triangles of the given points or
// none, with the failure reported where an outline could not be finished;
// never a hang or a crash.
TEST(PolygonTriangulator, BrokenOutlinesEndCleanly) {
    PolygonTriangulator triangulator;
    std::vector<Polygon> broken;
    broken.push_back(Polygon().Loop({{0, 0}, {2, 2}, {2, 0}, {0, 3}}));  // a bow tie, one lobe larger
    broken.push_back(Polygon().Loop({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {-1, 0}, {-1, -1}}));  // touching itself
    broken.push_back(Polygon().Loop({{0, 0}, {1, 0}, {2, 0}, {1, 0}, {1, 1}}));             // a spike
    broken.push_back(Polygon().Loop({{1, 1}, {1, 1}, {1, 1}, {1, 1}}));                     // one place
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int k = 0; k < 200; ++k) {
        std::vector<Point> p(4 + k % 9);
        for (Point& q : p) q = {unit(rng), unit(rng)};
        broken.push_back(Polygon().Loop(p));
    }
    int failures = 0;
    for (size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<uint32_t> tris;
        failures += !triangulator.Triangulate(broken[i].View(), kTolerances, tris);
        ASSERT_EQ(tris.size() % 3, 0u);
        for (uint32_t v : tris) ASSERT_LT(v, broken[i].x.size());
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
