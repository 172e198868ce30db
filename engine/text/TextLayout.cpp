/*
 * Cuts text into positioned lines and paints a chosen band of them. layOut() splits the text at
 * line feeds, and layOutParagraph() shapes each piece, measures its characters and appends lines
 * to lines_ while width_ and height_ grow. Lines refer to text_ by byte offset, so they are valid
 * only until the next layOut(). draw() shapes again just the lines it paints, with the family and
 * size kept from the layout, so measured and painted text agree.
 */
#include "engine/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "engine/text/FontLibrary.h"

namespace nubo {
namespace {

// Pango counts in 1/1024 of a pixel here, so 1536 units are 1.5 pixels.
double pixels(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

// A layout that does not wrap, in the family and pixel size given.
PangoLayout* unwrappedLayout(const std::string& family, float fontSize) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    // An absolute size is in device units, not points, so the screen's resolution setting does not
    // change it.
    pango_font_description_set_absolute_size(description, fontSize * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(FontLibrary::getInstance().context());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // The caller owns the layout and must release it with g_object_unref().
    return layout;
}

// The advance of every character of one unwrapped line, in pixels, by character index from the
// line's start; `charAt` maps a byte offset of the line to its character index.
std::vector<double> characterWidths(PangoLayoutLine* line, const char* lineText,
                                    const std::vector<int>& charAt, std::size_t count) {
    std::vector<double> widths(count, 0.0);
    std::vector<int> units;
    for (GSList* item = line->runs; item; item = item->next) {
        auto* run = static_cast<PangoGlyphItem*>(item->data);
        // Run offsets count from the start of the layout's text, not of the line, so the line's
        // start is taken off here. The call below needs the text's start for the same reason and
        // gets it by stepping back from lineText.
        const auto runStart = static_cast<std::size_t>(run->item->offset - line->start_index);
        units.assign(static_cast<std::size_t>(run->item->num_chars), 0);
        pango_glyph_item_get_logical_widths(run, lineText - line->start_index, units.data());
        // Runs come in visual order, which differs from text order in right-to-left scripts;
        // storing by character index puts the widths back in text order.
        const auto first = static_cast<std::size_t>(charAt[runStart]);
        for (std::size_t i = 0; i < units.size() && first + i < count; ++i) {
            widths[first + i] = pixels(units[i]);
        }
    }
    return widths;
}

}  // namespace

void TextLayout::layOut(std::string text, const std::string& family, float fontSize,
                        float maxWidth) {
    text_ = std::move(text);
    family_ = family;
    fontSize_ = fontSize;
    lines_.clear();
    width_ = 0;
    height_ = 0;
    std::size_t start = 0;
    // Runs at least once, so an empty text still gives one empty line. "a\n" gives the paragraphs
    // "a" and "", the second starting just past the end of the text.
    while (true) {
        std::size_t end = text_.find('\n', start);
        layOutParagraph(start, end == std::string::npos ? text_.size() : end, maxWidth);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

void TextLayout::layOutParagraph(std::size_t start, std::size_t end, float maxWidth) {
    PangoLayout* layout = unwrappedLayout(family_, fontSize_);
    const char* paragraph = text_.data() + start;
    pango_layout_set_text(layout, paragraph, static_cast<int>(end - start));
    // Pango may still see more than one line here: other line separators than the line feed.
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int attrCount = 0;
    // These cover the whole paragraph, one entry per character and one for the end position, and
    // belong to the layout, so they must not be used after it is released.
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    // Where the previous Pango line ended, in bytes and in characters of the paragraph.
    std::size_t previousEnd = 0;
    int lineFirstChar = 0;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        // Adds the separator characters between two Pango lines, which belong to neither. For
        // "ab", U+2029, "cd" the second line starts at byte 5; the gap from byte 2 is one
        // character, so "c" gets index 3.
        lineFirstChar += static_cast<int>(
            g_utf8_pointer_to_offset(paragraph + previousEnd, paragraph + line->start_index));
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const double height = pixels(logical.height);
        // Both values are measured from the top of the layout; the difference is the baseline's
        // distance below this line's own top.
        const double baseline = pixels(pango_layout_iter_get_baseline(iter) - logical.y);
        const auto lineStart = static_cast<std::size_t>(line->start_index);
        const auto lineBytes = static_cast<std::size_t>(line->length);
        // Byte offset to character index, and back, within this line.
        std::vector<int> charAt(lineBytes + 1, 0);
        std::vector<std::size_t> byteOf;
        // Every byte of a character maps to that character's index. "aé" has 3 bytes and 2
        // characters: with the end entries added below, charAt is 0, 1, 1, 2 and byteOf is 0, 1,
        // 3.
        for (std::size_t b = 0; b < lineBytes;) {
            const auto next = static_cast<std::size_t>(g_utf8_next_char(paragraph + lineStart + b) -
                                                       (paragraph + lineStart));
            for (std::size_t k = b; k < next && k <= lineBytes; ++k) {
                charAt[k] = static_cast<int>(byteOf.size());
            }
            byteOf.push_back(b);
            b = next;
        }
        const std::size_t count = byteOf.size();
        // The extra entry lets a cut at `count` find the byte where the line ends.
        byteOf.push_back(lineBytes);
        charAt[lineBytes] = static_cast<int>(count);
        const std::vector<double> widths =
            characterWidths(line, paragraph + lineStart, charAt, count);
        auto attr = [&](std::size_t i) -> const PangoLogAttr& {
            return attrs[std::min<std::size_t>(lineFirstChar + i, attrCount - 1)];
        };

        auto emit = [&](std::size_t from, std::size_t to, double lineWidth) {
            // Blanks at the end hang: they are neither drawn visibly nor counted for alignment.
            for (std::size_t i = to; i > from && attr(i - 1).is_white; --i) {
                lineWidth -= widths[i - 1];
            }
            Line out;
            // Three offsets add up: the paragraph within text_, the Pango line within the
            // paragraph and the character within that line. The length still includes the trailing
            // blanks; only the width leaves them out.
            out.start = start + lineStart + byteOf[from];
            out.length = byteOf[to] - byteOf[from];
            out.width = std::max(0.0, lineWidth);
            out.top = height_;
            out.height = height;
            out.baseline = baseline;
            lines_.push_back(out);
            width_ = std::max(width_, out.width);
            height_ += height;
        };

        std::size_t from = 0;
        double lineWidth = 0;
        std::size_t breakAt = 0;
        double widthBeforeBreak = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The flag means that a line may break before character i. The width up to there is
            // remembered, so that a later overflow can return to this point without measuring
            // again.
            if (i > from && attr(i).is_line_break) {
                breakAt = i;
                widthBeforeBreak = lineWidth;
            }
            // The first character of a line is accepted whatever its width, so each line holds
            // something and the loop moves on. A blank never starts a new line; it hangs past the
            // limit.
            if (maxWidth > 0 && i > from && !attr(i).is_white && lineWidth + widths[i] > maxWidth) {
                const bool atOpportunity = breakAt > from;
                const std::size_t cut = atOpportunity ? breakAt : i;
                emit(from, cut, atOpportunity ? widthBeforeBreak : lineWidth);
                // Characters between the break and i move to the new line with their width. With
                // letters 10 wide, a blank 5 and a limit of 40, "aa bbb" overflows at the second
                // "b" (35 + 10): "aa " is emitted at 25, less its blank 20, and 35 - 25 = 10
                // carries over for the first "b".
                lineWidth = atOpportunity ? lineWidth - widthBeforeBreak : 0;
                from = cut;
                breakAt = from;
            }
            lineWidth += widths[i];
        }
        // Emits what is left after the last cut. For an empty paragraph this is a line of no width
        // but full height, which keeps empty lines visible as gaps.
        emit(from, count, lineWidth);
        lineFirstChar += static_cast<int>(count);
        previousEnd = lineStart + lineBytes;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
}

std::string TextLayout::lineText(const Line& line) const {
    std::string piece = text_.substr(line.start, line.length);
    // The blanks are still part of the line's length, so they are taken off the copy.
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) {
        piece.pop_back();
    }
    return piece;
}

void TextLayout::draw(cairo_t* cr, double top, double rows, double boxWidth,
                      Alignment alignment) const {
    // Lines are ordered top to bottom: find the first that reaches into the rows.
    auto first = std::lower_bound(lines_.begin(), lines_.end(), top,
                                  [](const Line& l, double y) { return l.top + l.height <= y; });
    PangoLayout* layout = unwrappedLayout(family_, fontSize_);
    // A line that crosses the edge between two bands is painted in both calls, each showing its
    // part. With a top of 2040, a height of 20 and a baseline of 15, it sits at y 2055 in the band
    // from 0 and at y 7 in the band from 2048.
    for (auto line = first; line != lines_.end() && line->top < top + rows; ++line) {
        const double free = boxWidth - line->width;
        const double x = alignment == Alignment::Left     ? 0
                         : alignment == Alignment::Center ? free / 2
                                                          : free;
        pango_layout_set_text(layout, text_.data() + line->start, static_cast<int>(line->length));
        cairo_move_to(cr, x, line->top + line->baseline - top);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
    }
    g_object_unref(layout);
}

}  // namespace nubo
