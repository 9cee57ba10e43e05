#pragma once
// A print surface with fixed metrics for the layout tests: every character is
// size x 12 twips wide (120 at 10 points, like a fixed-pitch font), a line is
// size x 24 twips high, and everything drawn is recorded.
#include <filesystem>
#include <string>
#include <vector>

#include "printing/print_surface.hpp"

namespace sap::test {

struct Drawn {
    enum Kind { Text, Picture, NewPage, EndDocument, Rect } kind = Text;
    double x = 0, y = 0, w = 0, h = 0;
    std::string text; // the text, or the picture's path
    PrintFont font;
    int page = 1;
};

class RecordingSurface : public PrintSurface {
public:
    std::vector<Drawn> drawn;
    // Every drawing of a picture fails when set.
    bool pictures_fail = false;

    std::optional<std::pair<double, double>> picture_size(const std::string& path) override {
        if (!std::filesystem::exists(path)) return std::nullopt;
        return std::make_pair(2880.0, 1440.0);
    }
    bool draw_picture(const std::string& path, double x, double y, double w, double h) override {
        drawn.push_back({Drawn::Picture, x, y, w, h, path, font(), page_count()});
        return !pictures_fail;
    }
    void end_document() override { drawn.push_back({Drawn::EndDocument, 0, 0, 0, 0, "", font(), page_count()}); }
    double line_height() override { return font().size * 24; }

    // The texts in drawing order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& d : drawn)
            if (d.kind == Drawn::Text) out.push_back(d.text);
        return out;
    }
    // Texts drawn on one line (same y and page), joined in x order as drawn.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        double y = -1;
        int page = 0;
        for (const auto& d : drawn) {
            if (d.kind != Drawn::Text) continue;
            if (out.empty() || d.y != y || d.page != page) out.emplace_back();
            out.back() += d.text;
            y = d.y;
            page = d.page;
        }
        return out;
    }
    const Drawn* find(const std::string& text) const {
        for (const auto& d : drawn)
            if (d.kind == Drawn::Text && d.text == text) return &d;
        return nullptr;
    }
    int count(Drawn::Kind kind) const {
        int n = 0;
        for (const auto& d : drawn) n += d.kind == kind;
        return n;
    }
    int count_text(const std::string& text) const {
        int n = 0;
        for (const auto& d : drawn) n += d.kind == Drawn::Text && d.text == text;
        return n;
    }

protected:
    double measure(std::string_view text) override { return static_cast<double>(text.size()) * font().size * 12; }
    void draw_text(double x, double y, std::string_view text) override {
        drawn.push_back({Drawn::Text, x, y, 0, 0, std::string(text), font(), page_count()});
    }
    void draw_rect(double x, double y, double w, double h) override {
        drawn.push_back({Drawn::Rect, x, y, w, h, "", font(), page_count()});
    }
    void finish_page() override { drawn.push_back({Drawn::NewPage, 0, 0, 0, 0, "", font(), page_count()}); }
};

} // namespace sap::test
