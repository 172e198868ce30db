#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace nubo {

// Lines of text as Pango shapes them (HarfBuzz, fontconfig fallback for characters the family
// lacks), wrapped greedily at a width. Each paragraph is shaped once, unwrapped, and the lines
// are then cut at the break opportunities Pango reports, from the widths of the characters:
// time linear in the text, where letting Pango wrap reshapes the rest of a paragraph at every
// line. A blank at the end of a line may hang past the width; a word wider than the width is
// cut between characters, as text without spaces (Chinese) is.
class TextLayout {
public:
    enum class Alignment { Left, Center, Right };

    struct Line {
        std::size_t start = 0;
        std::size_t length = 0;
        // Without the blanks the line ends in.
        double width = 0;
        double top = 0;
        double height = 0;
        // Below top.
        double baseline = 0;
    };

    // `text` must be valid UTF-8 without NUL bytes. A width of 0 wraps only at line feeds.
    void layOut(std::string text, const std::string& family, float fontSize, float maxWidth);

    const std::vector<Line>& lines() const { return lines_; }
    // The text of a line, without the blanks it ends in.
    std::string lineText(const Line& line) const;
    // The longest line's width and the lines' total height, in pixels.
    double width() const { return width_; }
    double height() const { return height_; }

    // Draws the lines that reach into the rows from `top` down to `top + rows`, moved up by
    // `top`, each placed by `alignment` in a box `boxWidth` wide, in cairo's current source.
    void draw(cairo_t* cr, double top, double rows, double boxWidth, Alignment alignment) const;

private:
    void layOutParagraph(std::size_t start, std::size_t end, float maxWidth);

    std::string text_;
    std::string family_;
    float fontSize_ = 0;
    std::vector<Line> lines_;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace nubo
