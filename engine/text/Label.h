#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color4B.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace nubo {

// Text drawn from a TrueType file or an installed font family, rendered into a texture whenever
// the text or its look changes and shown like a sprite (anchor in the middle by default).
// Lines break at '\n' and, with a maximum width, at the last space that fits (or between
// characters when a line has none, as Chinese text does).
class Label : public Node {
public:
    enum class Alignment { Left, Center, Right };

    // The family used when none is named or a font file is missing.
    static constexpr const char* kDefaultFamily = "DejaVu Sans";
    static constexpr float kDefaultFontSize = 24;
    // Sizes above this are clamped: a larger one would only make a picture too large to draw.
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
    // The lines as laid out for the current text and width.
    const std::vector<std::string>& getLines() const { return lines_; }
    Texture* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    void render();

    std::string text_;
    std::string family_ = kDefaultFamily;
    std::string fontPath_;
    float fontSize_ = kDefaultFontSize;
    Color4B textColor_{255, 255, 255, 255};
    Alignment alignment_ = Alignment::Left;
    float maxLineWidth_ = 0;
    std::vector<std::string> lines_;
    RefPtr<Texture> texture_;
};

}  // namespace nubo
