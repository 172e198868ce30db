/*
 * Keeps a text with its look, lays it out again when a setter accepts a change, and draws the
 * pixels in horizontal tiles. The setters end in render(), which cleans the text, picks the
 * family, asks TextLayout for the lines, sets the content size and empties the tile list. draw()
 * later walks the tiles and fetches the ones it needs through getTile(), which fills a missing one
 * from the stored layout. Layout rows count down from the top while node space counts up, so tile
 * positions are turned over against the content height.
 */
#include "engine/text/Label.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/text/FontLibrary.h"

namespace nubo {

namespace {

// Bytes that are not UTF-8 (and NUL bytes) become '?', so that one bad string cannot make the
// layout refuse the whole text.
std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* bad = nullptr;
        // The check leaves `bad` at the first offending byte, or at the end. For the bytes 61 FF
        // 62 the loop appends "a", writes '?', skips one byte and resumes at "b". A character cut
        // short gives one '?' for each byte it has left.
        g_utf8_validate(p, end - p, &bad);
        out.append(p, bad);
        if (bad < end) {
            out.push_back('?');
            ++bad;
        }
        p = bad;
    }
    return out;
}

// Taller text than this (a font size of millions) is cut: its tiles alone would be billions of
// pixels.
constexpr int kMaxTextHeight = 1 << 24;

// Whole pixels covering `extent`, within 0 and `limit`, also for absurd sizes.
int pixelExtent(double extent, int limit) {
    // Clamped while still a double, because converting a value beyond the range of int is
    // undefined. 100.2 becomes 101 and -3 becomes 0.
    return static_cast<int>(std::clamp(std::ceil(extent), 0.0, static_cast<double>(limit)));
}

TextLayout::Alignment layoutAlignment(Label::Alignment alignment) {
    switch (alignment) {
        case Label::Alignment::Center:
            return TextLayout::Alignment::Center;
        case Label::Alignment::Right:
            return TextLayout::Alignment::Right;
        case Label::Alignment::Left:
            break;
    }
    return TextLayout::Alignment::Left;
}

float boundedFontSize(float size) {
    if (size > Label::kMaxFontSize) {
        Log::print("label: font size %g clamped to %g", double(size), double(Label::kMaxFontSize));
        return Label::kMaxFontSize;
    }
    return size;
}

}  // namespace

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text) {
    if (!FileUtils::getInstance().fullPathForFilename(fontFile).empty()) {
        Log::print("label: bitmap font %s drawn with %s", fontFile.c_str(), kDefaultFamily);
    }
    return createWithSystemFont(text, kDefaultFamily, kDefaultFontSize);
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Label::init(const std::string& text, const std::string& font, float fontSize, bool isFile) {
    init();
    if (isFile) {
        setFontFile(font);
    } else if (!font.empty()) {
        family_ = font;
    }
    // Zero, negative and NaN sizes all fail this test and keep the default size.
    if (fontSize > 0) {
        fontSize_ = boundedFontSize(fontSize);
    }
    // Comes last because it lays the text out with the family and size stored above, which were
    // set without a layout of their own.
    setString(text);
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    render();
}

void Label::setSystemFontName(const std::string& family) {
    family_ = family.empty() ? kDefaultFamily : family;
    // render() prefers a font file over family_, so the path must go for the new family to show.
    fontPath_.clear();
    render();
}

void Label::setFontFile(const std::string& file) {
    fontPath_ = FileUtils::getInstance().fullPathForFilename(file);
    if (fontPath_.empty()) {
        Log::print("label: font %s not found, using %s", file.c_str(), kDefaultFamily);
    }
    render();
}

void Label::setFontSize(float size) {
    // Written as a negation so that NaN is refused too; the old size stays and nothing is laid
    // out. Infinity passes and is clamped to kMaxFontSize.
    if (!(size > 0)) {
        Log::print("label: bad font size %g", size);
        return;
    }
    fontSize_ = boundedFontSize(size);
    render();
}

void Label::setTextColor(Color4B color) {
    textColor_ = color;
    // The colour is painted into the tile pixels, so tiles already rendered must be dropped.
    render();
}

void Label::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    render();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    // A plain line limit ends any area set by setDimensions(), so the content box follows the text
    // again.
    hasArea_ = false;
    fixedHeight_ = 0;
    render();
}

void Label::setDimensions(float width, float height) {
    maxLineWidth_ = std::max(0.0f, width);
    hasArea_ = true;
    fixedHeight_ = std::max(0.0f, height);
    render();
}

void Label::render() {
    std::string family = family_;
    if (!fontPath_.empty()) {
        family = FontLibrary::getInstance().familyOfFile(fontPath_);
    }
    // An empty family covers a font file that could not be read as well as an empty name given by
    // the caller.
    layout_.layOut(validUtf8(text_), family.empty() ? kDefaultFamily : family, fontSize_,
                   maxLineWidth_);
    lines_.clear();
    for (const TextLayout::Line& line : layout_.lines()) {
        lines_.push_back(layout_.lineText(line));
    }
    // An area of its own width aligns the lines in it; otherwise the text is as wide as its
    // longest line.
    const bool areaWidth = hasArea_ && maxLineWidth_ > 0;
    textWidth_ = pixelExtent(areaWidth ? maxLineWidth_ : layout_.width(), Image::kMaxSide);
    textHeight_ = pixelExtent(layout_.height(), kMaxTextHeight);
    // An area can have a width while its text has none, as with an empty string or only blanks;
    // the layout's own width catches that, so no tiles are made for it.
    const bool blank = textWidth_ <= 0 || textHeight_ <= 0 || layout_.width() <= 0;
    // Rounds the tile count up: a text 5000 pixels high gives (5000 + 2047) / 2048 = 3 tiles of
    // 2048, 2048 and 904 rows. Assigning nulls also releases the tiles of the previous layout.
    tiles_.assign(
        blank ? 0 : static_cast<std::size_t>((textHeight_ + kTileHeight - 1) / kTileHeight),
        nullptr);
    const Size textSize =
        blank ? Size{} : Size(static_cast<float>(textWidth_), static_cast<float>(textHeight_));
    // An area keeps its given width and height even when the text is blank. A side given as 0
    // falls back to the text's extent, which is 0 for blank text.
    setContentSize(hasArea_ ? Size(areaWidth ? maxLineWidth_ : textSize.width,
                                   fixedHeight_ > 0 ? fixedHeight_ : textSize.height)
                            : textSize);
}

Texture* Label::getTile(std::size_t index) {
    if (index >= tiles_.size()) {
        return nullptr;
    }
    if (!tiles_[index]) {
        const int top = tileTop(index);
        // The last tile holds only the rows left over, such as 5000 - 4096 = 904.
        const int rows = std::min(kTileHeight, textHeight_ - top);
        RefPtr<Texture> tile = nubo::create<Texture>(textWidth_, rows);
        if (!tile) {
            // The entry stays empty when no texture can be made, so the next call tries again.
            return nullptr;
        }
        cairo_t* cr = cairo_create(tile->surface());
        cairo_set_source_rgba(cr, textColor_.r / 255.0, textColor_.g / 255.0, textColor_.b / 255.0,
                              textColor_.a / 255.0);
        layout_.draw(cr, top, rows, textWidth_, layoutAlignment(alignment_));
        cairo_destroy(cr);
        // Finishes pending cairo drawing, so that the surface's pixels can be read by code other
        // than cairo.
        cairo_surface_flush(tile->surface());
        tiles_[index] = std::move(tile);
    }
    return tiles_[index].get();
}

bool Label::tileOnScreen(std::size_t index, const AffineTransform& transform) const {
    // Worked out from the layout alone, so an off-screen tile is tested without being rendered. In
    // a content box 5000 high, tile 1 starts 2048 rows down and spans y from 904 to 2952.
    const float top = getContentSize().height - static_cast<float>(tileTop(index));
    const float rows = static_cast<float>(std::min(kTileHeight, textHeight_ - tileTop(index)));
    const Rect tile(0, top - rows, static_cast<float>(textWidth_), rows);
    const Size window = Director::getInstance().getWinSize();
    return transform.applyToRect(tile).intersectsRect(Rect(0, 0, window.width, window.height));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (tiles_.empty() || opacity <= 0) {
        return;
    }
    // Node space is y up: the first tile sits at the top of the content box.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // A long text keeps only what is on screen; one tile is always kept.
        if (tiles_.size() > 1 && !tileOnScreen(i, transform)) {
            tiles_[i] = nullptr;
            continue;
        }
        Texture* tile = getTile(i);
        if (!tile) {
            continue;
        }
        const Size size = tile->getContentSize();
        // Measured from the content height, not the text height: in an area taller than its text
        // the spare room ends up below the last line.
        const float bottom = getContentSize().height - static_cast<float>(tileTop(i)) - size.height;
        const AffineTransform placed = transform * AffineTransform{1, 0, 0, 1, 0, bottom};
        // The text colour is already in the pixels; the node's own colour is handed over
        // separately, so changing it needs no new tiles.
        renderer.drawTexture(*tile, Rect({0, 0}, size), placed, opacity, getColor());
    }
}

}  // namespace nubo
