#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace nubo {

// Text drawn from a TrueType file or an installed font family, shaped by Pango (any script;
// characters the font lacks are taken from an installed font that has them) and shown like a
// sprite (anchor in the middle by default). Lines break at '\n' and, with a maximum width,
// between words, or between characters where a word does not fit or the script has no spaces
// (Chinese); see TextLayout. Layout happens when the text or its look changes, in time linear
// in the text; the pixels are rendered when first drawn, in tiles at most kTileHeight high, so
// a long text (a privacy policy) never asks for a texture larger than a renderer can hold and
// only the tiles on screen are kept.
class Label : public Node {
public:
    enum class Alignment { Left, Center, Right };

    // The tallest texture a label renders into; taller text is cut into tiles of this height.
    static constexpr int kTileHeight = 2048;

    // The family used when none is named or a font file is missing.
    static constexpr const char* kDefaultFamily = "DejaVu Sans";
    static constexpr float kDefaultFontSize = 24;
    // Sizes above this are clamped: a larger one only costs drawing time for text no one reads.
    static constexpr float kMaxFontSize = 1024;

    static Label* createWithSystemFont(const std::string& text, const std::string& family,
                                       float fontSize) {
        return nubo::create<Label>(text, family, fontSize, false);
    }
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize) {
        return nubo::create<Label>(text, fontFile, fontSize, true);
    }
    // Bitmap fonts are drawn with the default family at the default size; the file is only
    // looked up so that a missing one is reported.
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text);

    bool init() override;
    bool init(const std::string& text, const std::string& font, float fontSize, bool isFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // A family name such as kDefaultFamily.
    void setSystemFontName(const std::string& family);
    // A TrueType or OpenType file found through the search paths.
    void setFontFile(const std::string& file);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    void setAlignment(Alignment alignment);
    // 0 for no limit.
    void setMaxLineWidth(float width);
    // A text area: the content is `width` wide and lines wrap there (0: as wide as the text, no
    // limit); a `height` above 0 fixes the content height, with the text from the top, and 0
    // lets it follow the text.
    void setDimensions(float width, float height);
    // The lines as laid out for the current text and width, without the blanks they wrap at.
    const std::vector<std::string>& getLines() const { return lines_; }
    // The text's pixels in tiles from the top down, each at most kTileHeight high; a tile is
    // rendered on first use.
    std::size_t getTileCount() const { return tiles_.size(); }
    Texture* getTile(std::size_t index);

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    // Lays the text out again and forgets the rendered tiles.
    void render();
    // The rows of the text tile `index` covers, from its top.
    int tileTop(std::size_t index) const { return static_cast<int>(index) * kTileHeight; }
    bool tileOnScreen(std::size_t index, const AffineTransform& transform) const;

    std::string text_;
    std::string family_ = kDefaultFamily;
    std::string fontPath_;
    float fontSize_ = kDefaultFontSize;
    Color4B textColor_{255, 255, 255, 255};
    Alignment alignment_ = Alignment::Left;
    float maxLineWidth_ = 0;
    // Set by setDimensions(): the content box is the area, not the text's own extent.
    bool hasArea_ = false;
    float fixedHeight_ = 0;
    std::vector<std::string> lines_;
    TextLayout layout_;
    // In pixels: the longest line and all lines.
    int textWidth_ = 0;
    int textHeight_ = 0;
    // Empty entries are tiles not rendered yet, or dropped while off screen.
    std::vector<RefPtr<Texture>> tiles_;
};

}  // namespace nubo
