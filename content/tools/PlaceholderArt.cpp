// Build tool that turns the content manifests into files of the sample pack: labelled
// placeholder pictures (PNG, drawn with cairo) and short synthetic tones (16-bit mono WAV, which
// the build then encodes to MP3). It is not engine code; it runs once per build when a manifest
// or the tool itself changed.
//
//   nubo_placeholder_art --art MANIFEST --pack DIR --sounds MANIFEST --tones DIR
//
// A bad manifest line is reported as "FILE:LINE: what is wrong" and fails the run, so the build
// stops instead of shipping a half-made pack.

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFamily = "DejaVu Sans";
// A manifest entry is a single line, so a label marks its own line breaks with this character.
constexpr char kLabelLineBreak = '|';
constexpr const char* kNoOutline = "-";
constexpr int kMaxSide = 4096;
// Labels that would need a smaller font than this are left out.
constexpr double kMinFontSize = 7.0;

constexpr int kSampleRate = 44100;
constexpr int kMaxDurationMs = 10000;
// Half of full scale, so a sample reaches at most 16384 of 32767.
constexpr double kAmplitude = 0.5;
constexpr double kAttackSeconds = 0.005;
constexpr double kReleaseSeconds = 0.02;

// Channels are fractions from 0 to 1, as cairo takes them; the default is opaque black.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Thrown by the reading, parsing and writing functions and caught in main, which prints the
// message as it is, so the text must already name the file or line.
struct ManifestError {
    std::string message;
};

// Where a manifest line came from, for error messages.
struct LineRef {
    std::string file;
    int number = 0;
    std::string where() const { return file + ":" + std::to_string(number) + ": "; }
};

// Accepts #rrggbb and #rrggbbaa and returns nullopt for anything else. "#ff8000" becomes 1, 0.502,
// 0 with alpha 1, because the fourth channel starts at 255 and is replaced only when two more
// digits follow.
std::optional<Rgba> parseColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        return std::nullopt;
    }
    double channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        // Both digits are tested first because std::stoi would accept a sign, stop quietly at a
        // bad second character, or throw. The casts are needed since isxdigit is undefined for
        // negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            return std::nullopt;
        }
        channels[c] = std::stoi(std::string(text.substr(i, 2)), nullptr, 16);
    }
    return Rgba{channels[0] / 255, channels[1] / 255, channels[2] / 255, channels[3] / 255};
}

// Names become files inside the pack, so they must be plain relative paths that stay in it.
bool isSafeName(const std::string& name, std::string_view extension) {
    fs::path path(name);
    // The extension is compared exactly, so "a.PNG" is refused where ".png" is asked for.
    if (path.empty() || path.is_absolute() || path.has_root_name() ||
        path.extension() != extension) {
        return false;
    }
    // Whole path components are compared, so "../a.png" is refused while "a..b.png" passes.
    for (const fs::path& part : path) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

// Lines of a manifest with comments (from '#' at the start of a line) and blank lines dropped.
std::vector<std::pair<LineRef, std::string>> readManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw ManifestError{file + ": cannot be read"};
    }
    std::vector<std::pair<LineRef, std::string>> lines;
    std::string line;
    // The number also counts dropped lines, so messages give the position in the file itself.
    for (int number = 1; std::getline(in, line); ++number) {
        // Including the carriage return makes an empty line of a file with Windows line ends count
        // as blank. A '#' further along the line is kept, because colours are written with it.
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        lines.push_back({LineRef{file, number}, line});
    }
    return lines;
}

fs::path outputPath(const std::string& dir, const std::string& name) {
    fs::path path = fs::path(dir) / name;
    // Names may contain folders, so "ui/a.png" creates "ui" first. Existing folders are no error;
    // a failure throws filesystem_error, which main catches.
    fs::create_directories(path.parent_path());
    return path;
}

// --- Pictures -----------------------------------------------------------------------------

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    // After parsePicture this is one of kShapes.
    std::string shape;
    Rgba fill;
    // Empty means that no outline is drawn and the shape is not inset.
    std::optional<Rgba> outline;
    std::string label;
};

// Adds four quarter circles, starting at the top right corner; cairo joins each arc to the one
// before with a straight line, which makes the sides. The radius must not exceed half the shorter
// side.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Without a new sub-path cairo would draw a line from the current point to the first arc,
    // which would connect the two parts of the hand.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// Ten corners, 36 degrees apart from the top, alternate between the outer radius 0.5 and the inner
// 0.2. Both are fractions of the picture's sides, so a picture that is not square stretches the
// star.
void starPath(cairo_t* cr, double w, double h) {
    constexpr int kPoints = 5;
    for (int i = 0; i < 2 * kPoints; ++i) {
        double radius = i % 2 == 0 ? 0.5 : 0.2;
        double angle = -std::numbers::pi / 2 + i * std::numbers::pi / kPoints;
        double x = w * (0.5 + radius * std::cos(angle));
        // The centre sits slightly below the middle, because the top point reaches up by 0.5 but
        // the lower points reach down by only about 0.4.
        double y = h * (0.52 + radius * std::sin(angle));
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Starts at the bottom tip, climbs the left side to the notch at 0.28 of the height and comes back
// down the right side with mirrored control points. Change both halves together to keep it
// symmetric.
void heartPath(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.5, h * 0.95);
    cairo_curve_to(cr, w * 0.05, h * 0.6, w * 0.0, h * 0.25, w * 0.25, h * 0.1);
    cairo_curve_to(cr, w * 0.4, h * 0.02, w * 0.5, h * 0.15, w * 0.5, h * 0.28);
    cairo_curve_to(cr, w * 0.5, h * 0.15, w * 0.6, h * 0.02, w * 0.75, h * 0.1);
    cairo_curve_to(cr, w * 1.0, h * 0.25, w * 0.95, h * 0.6, w * 0.5, h * 0.95);
    cairo_close_path(cr);
}

// A pointing hand: the index finger rises at a quarter of the width, where the hint hand's
// anchor puts the tip on its target.
void handPath(cairo_t* cr, double w, double h) {
    // The radius is half the finger's width, so its ends are half circles. Finger and palm run in
    // the same direction, so cairo's default winding rule fills their overlap instead of cutting a
    // hole.
    roundedRect(cr, w * 0.15, h * 0.02, w * 0.22, h * 0.6, w * 0.11);
    roundedRect(cr, w * 0.12, h * 0.42, w * 0.8, h * 0.56, w * 0.2);
}

// parsePicture accepts only these names. A new one also needs a branch in tracePath, which
// otherwise traces nothing, a place in the error text, and a label box if the default does not
// suit it.
constexpr std::string_view kShapes[] = {"rect",  "roundrect", "circle", "star",
                                        "heart", "hand",      "glow"};

// Traces one of kShapes inset by `inset` pixels.
void tracePath(cairo_t* cr, const std::string& shape, double inset, double w, double h) {
    // Save and restore cover the transform but not the path, so the traced shape stays in the
    // context for the caller to fill and stroke.
    cairo_save(cr);
    cairo_translate(cr, inset, inset);
    double iw = w - 2 * inset;
    double ih = h - 2 * inset;
    if (shape == "rect") {
        cairo_rectangle(cr, 0, 0, iw, ih);
    } else if (shape == "roundrect") {
        roundedRect(cr, 0, 0, iw, ih, std::min(iw, ih) / 5);
    } else if (shape == "circle" || shape == "glow") {
        // A unit circle under an uneven scale gives an ellipse that touches all four sides. The
        // scale is undone before the caller strokes, or the outline would be scaled too.
        cairo_save(cr);
        cairo_translate(cr, iw / 2, ih / 2);
        cairo_scale(cr, iw / 2, ih / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
    } else if (shape == "star") {
        starPath(cr, iw, ih);
    } else if (shape == "heart") {
        heartPath(cr, iw, ih);
    } else if (shape == "hand") {
        handPath(cr, iw, ih);
    }
    cairo_restore(cr);
}

void setColour(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Text colour that reads on the fill: dark on light fills, white on dark ones.
Rgba labelColour(const Rgba& fill) {
    // Green weighs most: pure green gives 0.587 and dark text, pure red 0.299 and white text.
    // Alpha is not considered.
    double luminance = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
    return luminance > 0.55 ? Rgba{0.1, 0.1, 0.1, 1} : Rgba{1, 1, 1, 1};
}

// The part of the picture that the label may fill, as fractions of its width and height, so
// that text stays inside round shapes and on the palm of the hand.
struct LabelBox {
    // drawLabel uses the same type for the box after scaling, when the values are pixels.
    double x, y, w, h;
};

LabelBox labelBox(const std::string& shape) {
    if (shape == "circle" || shape == "glow") {
        return {0.15, 0.15, 0.7, 0.7};
    }
    if (shape == "star") {
        return {0.3, 0.35, 0.4, 0.35};
    }
    if (shape == "heart") {
        return {0.15, 0.2, 0.7, 0.45};
    }
    if (shape == "hand") {
        return {0.14, 0.55, 0.76, 0.4};
    }
    // Rectangles and rounded rectangles keep a margin of 5 percent on each side.
    return {0.05, 0.05, 0.9, 0.9};
}

// Centres the label's lines in the shape's label box at the largest size that fits; a picture
// too small for readable text (a 10 x 10 strip) gets no label.
void drawLabel(cairo_t* cr, const Picture& picture) {
    std::vector<std::string> lines;
    // "Buy|now" gives two lines; an empty label gives none, and the function returns before it
    // measures anything.
    std::stringstream split(picture.label);
    for (std::string line; std::getline(split, line, kLabelLineBreak);) {
        lines.push_back(line);
    }
    if (lines.empty()) {
        return;
    }
    const LabelBox fraction = labelBox(picture.shape);
    const LabelBox box{fraction.x * picture.width, fraction.y * picture.height,
                       fraction.w * picture.width, fraction.h * picture.height};
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    constexpr double kProbeSize = 100;
    cairo_set_font_size(cr, kProbeSize);
    // Starts at 1 so that a label whose lines have no width does not cause a division by zero
    // below.
    double widest = 1;
    for (const std::string& line : lines) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line.c_str(), &extents);
        widest = std::max(widest, extents.x_advance);
    }
    constexpr double kLineSpacing = 1.2;
    // Text width grows about in proportion to the font size, so one measurement at the probe size
    // is enough. In a 200 x 100 rect the box is 180 x 90; two lines, the wider measuring 300,
    // allow 60 by width and 37.5 by height, so 37.5 is used.
    double size = std::min(kProbeSize * box.w / widest, box.h / (lines.size() * kLineSpacing));
    if (size < kMinFontSize) {
        return;
    }
    cairo_set_font_size(cr, size);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double lineHeight = size * kLineSpacing;
    // Centres the block of lines: in that example it is 90 high and fills the box, so top equals
    // box.y.
    double top = box.y + (box.h - lineHeight * lines.size()) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, lines[i].c_str(), &extents);
        double x = box.x + (box.w - extents.x_advance) / 2;
        // Centres ascent plus descent within the line's height. With a line height of 48, ascent
        // 30 and descent 10, the baseline is 34 below the line's top, leaving 4 above and 4 below.
        double baseline = top + lineHeight * i + (lineHeight + font.ascent - font.descent) / 2;
        cairo_move_to(cr, x, baseline);
        // Only adds the glyph outlines to the path, so that all lines are stroked and filled
        // together below.
        cairo_text_path(cr, lines[i].c_str());
    }
    // A thin halo keeps the text readable where it crosses the outline or a gradient.
    Rgba text = labelColour(picture.fill);
    Rgba halo = text.r > 0.5 ? Rgba{0, 0, 0, 0.6} : Rgba{1, 1, 1, 0.6};
    setColour(cr, halo);
    cairo_set_line_width(cr, std::max(1.0, size / 8));
    // The stroke comes before the fill, so the fill covers its inner half and the letters keep
    // their shape; the path must be preserved for that.
    cairo_stroke_preserve(cr);
    setColour(cr, text);
    cairo_fill(cr);
}

// Reads five fields separated by blanks, so names cannot contain spaces, and takes the rest of the
// line as the label. Throws at the first field that does not fit; a returned picture has passed
// every check.
Picture parsePicture(const LineRef& ref, const std::string& line) {
    std::istringstream in(line);
    Picture picture;
    std::string size, fill, outline;
    if (!(in >> picture.name >> size >> picture.shape >> fill >> outline)) {
        throw ManifestError{ref.where() + "expected: name WxH shape fill outline [label]"};
    }
    if (!isSafeName(picture.name, ".png")) {
        throw ManifestError{ref.where() + "name must be a relative .png path inside the pack"};
    }
    char times = 0;
    std::istringstream sizeIn(size);
    // The end must be reached right after the height, so "64x48" passes while "64x48px" and
    // "64*48" do not.
    if (!(sizeIn >> picture.width >> times >> picture.height) || times != 'x' || !sizeIn.eof() ||
        picture.width < 1 || picture.height < 1 || picture.width > kMaxSide ||
        picture.height > kMaxSide) {
        throw ManifestError{ref.where() + "size must be WxH, each from 1 to " +
                            std::to_string(kMaxSide)};
    }
    if (std::find(std::begin(kShapes), std::end(kShapes), picture.shape) == std::end(kShapes)) {
        throw ManifestError{ref.where() + "unknown shape \"" + picture.shape +
                            "\" (rect, roundrect, circle, star, heart, hand, glow)"};
    }
    std::optional<Rgba> fillColour = parseColour(fill);
    if (!fillColour) {
        throw ManifestError{ref.where() + "fill must be #rrggbb or #rrggbbaa"};
    }
    picture.fill = *fillColour;
    if (outline != kNoOutline) {
        picture.outline = parseColour(outline);
        // Only "-" may leave the outline empty; a colour that cannot be parsed is an error and not
        // a missing outline.
        if (!picture.outline) {
            throw ManifestError{ref.where() + "outline must be - or #rrggbb or #rrggbbaa"};
        }
    }
    // Blanks before the label are skipped and those inside it kept. Without a label the read fails
    // harmlessly and the string stays empty.
    std::getline(in >> std::ws, picture.label);
    return picture;
}

void drawPicture(const LineRef& ref, const Picture& picture, const std::string& packDir) {
    // A new image surface starts fully transparent, so whatever lies outside the shape stays
    // clear.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    double w = picture.width;
    double h = picture.height;
    // One 24th of the shorter side, but at least a pixel: a 240 x 120 picture gets 5.
    double outlineWidth = picture.outline ? std::max(1.0, std::min(w, h) / 24) : 0;
    // A stroke lies half on each side of its path, so insetting by half its width keeps the outer
    // edge inside the picture.
    tracePath(cr, picture.shape, outlineWidth / 2, w, h);
    if (picture.shape == "glow") {
        // Particle textures: full colour in the middle fading to clear at the rim.
        cairo_pattern_t* gradient =
            cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::min(w, h) / 2);
        const Rgba& c = picture.fill;
        cairo_pattern_add_color_stop_rgba(gradient, 0, c.r, c.g, c.b, c.a);
        // The gradient stays clear beyond its last stop, so a 100 x 60 glow ends 30 pixels from
        // the centre even though its path is wider.
        cairo_pattern_add_color_stop_rgba(gradient, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, gradient);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the gradient; this gives up only the one from its
        // creation.
        cairo_pattern_destroy(gradient);
    } else {
        setColour(cr, picture.fill);
        cairo_fill_preserve(cr);
    }
    if (picture.outline) {
        setColour(cr, *picture.outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke(cr);
    }
    // Without an outline the filled shape is still the current path, and the label's stroke and
    // fill would paint it again.
    cairo_new_path(cr);
    drawLabel(cr, picture);
    cairo_destroy(cr);
    cairo_status_t status =
        cairo_surface_write_to_png(surface, outputPath(packDir, picture.name).string().c_str());
    // Released before the status is examined, so that a failed write frees the surface too.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw ManifestError{ref.where() + "cannot write " + picture.name + ": " +
                            cairo_status_to_string(status)};
    }
}

// --- Tones --------------------------------------------------------------------------------

struct Tone {
    // Ends in .mp3, the name in the finished pack; writeWav swaps the extension for its own file.
    std::string name;
    int durationMs = 0;
    std::string shape;
    // Holds as many values as frequencyCount asks for: start and end for a chirp, none for noise.
    std::vector<double> hertz;
};

// How many frequencies each tone shape takes.
std::optional<std::size_t> frequencyCount(const std::string& shape) {
    if (shape == "sine" || shape == "bell") {
        return 1;
    }
    if (shape == "chirp") {
        return 2;
    }
    if (shape == "noise") {
        return 0;
    }
    // An unknown shape must differ from 0, which is the valid count for noise, so callers test the
    // optional and not the number.
    return std::nullopt;
}

Tone parseTone(const LineRef& ref, const std::string& line) {
    std::istringstream in(line);
    Tone tone;
    if (!(in >> tone.name >> tone.durationMs >> tone.shape)) {
        throw ManifestError{ref.where() + "expected: name duration-ms shape [Hz [Hz]]"};
    }
    if (!isSafeName(tone.name, ".mp3")) {
        throw ManifestError{ref.where() + "name must be a relative .mp3 path inside the pack"};
    }
    if (tone.durationMs < 1 || tone.durationMs > kMaxDurationMs) {
        throw ManifestError{ref.where() + "duration must be from 1 to " +
                            std::to_string(kMaxDurationMs) + " ms"};
    }
    std::optional<std::size_t> wanted = frequencyCount(tone.shape);
    if (!wanted) {
        throw ManifestError{ref.where() + "unknown tone shape \"" + tone.shape +
                            "\" (sine, bell, chirp, noise)"};
    }
    for (double hz = 0; in >> hz;) {
        tone.hertz.push_back(hz);
    }
    bool audible = true;
    for (double hz : tone.hertz) {
        // The upper bound, 22050 Hz, is half the sample rate, the highest frequency that the
        // samples can represent.
        audible = audible && hz >= 20 && hz <= kSampleRate / 2;
    }
    // The loop above also stops at a word such as "loud"; the end test tells that from a line that
    // was read completely.
    if (!in.eof() || tone.hertz.size() != *wanted || !audible) {
        throw ManifestError{ref.where() + tone.shape + " takes " + std::to_string(*wanted) +
                            " frequencies from 20 to " + std::to_string(kSampleRate / 2) + " Hz"};
    }
    return tone;
}

std::vector<std::int16_t> synthesise(const Tone& tone) {
    // Multiplying first keeps the precision: 250 ms gives 11025 samples. The longest duration
    // yields 441,000,000 before the division, which still fits an int.
    const int count = kSampleRate * tone.durationMs / 1000;
    // Taken from the rounded sample count, so the final fade is aligned with the last sample.
    const double seconds = double(count) / kSampleRate;
    std::vector<std::int16_t> samples(count);
    double phase = 0;
    // A fixed-seed generator keeps noise bursts identical from build to build.
    std::uint32_t noiseState = 0x2545F491u;
    for (int i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        double value = 0;
        if (tone.shape == "noise") {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
            noiseState = noiseState * 1664525u + 1013904223u;
            // Drops the low 8 bits, the least random ones in such a generator, and maps the other
            // 24 to the range from -1 up to just below 1.
            value = (noiseState >> 8) / double(1u << 24) * 2 - 1;
        } else {
            double hz = tone.hertz[0];
            if (tone.shape == "chirp") {
                // Moves evenly between the two frequencies: a chirp from 400 to 800 Hz is at 600
                // halfway.
                hz += (tone.hertz[1] - tone.hertz[0]) * t / seconds;
            }
            // The phase is summed sample by sample so that the wave stays continuous while hz
            // changes. Computing the sine from hz * t would make a chirp sweep twice as far.
            phase += 2 * std::numbers::pi * hz / kSampleRate;
            value = std::sin(phase);
            if (tone.shape == "bell") {
                // The decay is relative to the duration, so a bell of any length ends near 0.7
                // percent of its strength.
                value *= std::exp(-5 * t / seconds);
            }
        }
        // Short fades at both ends so the tone starts and stops without a click.
        double envelope = std::min({1.0, t / kAttackSeconds, (seconds - t) / kReleaseSeconds});
        // The envelope is the smallest of 1 and the two ramps, so the first sample is 0. In a tone
        // under 25 ms the ramps meet below 1: at 10 ms it peaks at 0.4.
        samples[i] = std::int16_t(std::lround(value * envelope * kAmplitude * 32767));
    }
    return samples;
}

// Writes the lowest byte first whatever the machine's own byte order, so 0x1234 as 16 bits becomes
// 34 12. T sets the number of bytes, so callers name it explicitly.
template <typename T>
void writeLittleEndian(std::ofstream& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.put(char((std::uint64_t(value) >> (8 * i)) & 0xff));
    }
}

void writeWav(const LineRef& ref, const Tone& tone, const std::string& tonesDir) {
    fs::path path = outputPath(tonesDir, tone.name);
    path.replace_extension(".wav");
    std::vector<std::int16_t> samples = synthesise(tone);
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * sizeof(std::int16_t));
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    writeLittleEndian<std::uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    writeLittleEndian<std::uint32_t>(out, 16);
    writeLittleEndian<std::uint16_t>(out, 1);  // PCM
    writeLittleEndian<std::uint16_t>(out, 1);  // mono
    writeLittleEndian<std::uint32_t>(out, kSampleRate);
    // Bytes per second, 88200; the next field is the bytes per sample frame, 2. Both depend on the
    // mono 16-bit format and must change with it.
    writeLittleEndian<std::uint32_t>(out, kSampleRate * sizeof(std::int16_t));
    writeLittleEndian<std::uint16_t>(out, sizeof(std::int16_t));
    writeLittleEndian<std::uint16_t>(out, 16);
    out.write("data", 4);
    writeLittleEndian<std::uint32_t>(out, dataBytes);
    for (std::int16_t sample : samples) {
        writeLittleEndian<std::uint16_t>(out, std::uint16_t(sample));
    }
    // A stream that failed to open ignores the writes and stays failed, so this single test covers
    // that case as well.
    if (!out) {
        throw ManifestError{ref.where() + "cannot write " + path.string()};
    }
}

struct Options {
    std::string artManifest, packDir, soundManifest, tonesDir;
};

// Takes flag and value pairs in any order; a repeated flag keeps its last value. Returns nullopt
// for an unknown flag, a flag without a value, or a missing or empty option.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view flag = argv[i];
        std::string* target = flag == "--art"      ? &options.artManifest
                              : flag == "--pack"   ? &options.packDir
                              : flag == "--sounds" ? &options.soundManifest
                              : flag == "--tones"  ? &options.tonesDir
                                                   : nullptr;
        if (!target) {
            return std::nullopt;
        }
        *target = argv[i + 1];
    }
    // The program name plus whole pairs makes an odd count, 9 for a full call, so an even one
    // means that a value is missing.
    if (argc % 2 == 0 || options.artManifest.empty() || options.packDir.empty() ||
        options.soundManifest.empty() || options.tonesDir.empty()) {
        return std::nullopt;
    }
    return options;
}

}  // namespace

// Returns 2 for wrong usage, 1 for a failed run and 0 on success. All pictures come before the
// tones, and the first error ends the run, leaving the files written so far in place.
int main(int argc, char** argv) {
    std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s --art MANIFEST --pack DIR --sounds MANIFEST --tones DIR\n",
                     argv[0]);
        return 2;
    }
    try {
        for (const auto& [ref, line] : readManifest(options->artManifest)) {
            // Each line is parsed completely before its file is touched, so a bad line writes
            // nothing of its own.
            drawPicture(ref, parsePicture(ref, line), options->packDir);
        }
        for (const auto& [ref, line] : readManifest(options->soundManifest)) {
            writeWav(ref, parseTone(ref, line), options->tonesDir);
        }
    } catch (const ManifestError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        return 1;
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
