#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"

namespace nubo {

// Takes the photo of the scene for the screenshot pop-up and hands it to the host: the picture
// is written to the file the host names, then the host is asked to put it into the photos or to
// offer it by e-mail. One shot is written at most once; a later request for the same shot only
// asks the host again. The host is never asked about a file that was not written.
class NuboPrintScreenManager {
public:
    static constexpr int kSaveToPhotos = 1;
    static constexpr int kSendByEmail = 2;
    // The host is asked this long after the request, once the pop-up's tap has played.
    static constexpr float kHostDelay = 0.3f;
    static constexpr const char* kPathMethod = "getSDPictures";
    static constexpr const char* kSaveMethod = "savePrintScreen";
    static constexpr const char* kEmailMethod = "sendEmailPrintScreen";
    static constexpr const char* kLogNoShot = "screenshot: no shot taken, nothing to save";
    static constexpr const char* kLogNoPath =
        "screenshot: the host named no picture file, nothing saved";
    static constexpr const char* kLogRelativePath =
        "screenshot: the host's picture path \"%s\" is not absolute, nothing saved";
    static constexpr const char* kLogWriteFailed =
        "screenshot: writing \"%s\" failed, the host is not asked";
    static constexpr const char* kLogWritten = "screenshot: written to \"%s\"";

    static NuboPrintScreenManager& getInstance();

    // Draws the background, main and pop-up layers into the window-sized shot, cleared first,
    // with the main layer where it rests without a banner; the button bar and the effects stay
    // out. Returns the shot, which lives for the rest of the run.
    RenderTexture* printScreen();
    void savePrintScreen() { beginSavePrintScreen(kSaveToPhotos); }
    void sendEmailPrintScreen() { beginSavePrintScreen(kSendByEmail); }
    // Writes the shot unless it was written already, then asks the host after kHostDelay to do
    // what this request wants; nothing is asked when the shot could not be written.
    void beginSavePrintScreen(int saveType);
    void savePrintScreening(int saveType);

    bool getIsSaved() const { return isSaved_; }
    // No shot, as at launch; for tests.
    void reset() { *this = NuboPrintScreenManager(); }

private:
    NuboPrintScreenManager() = default;

    // Writes the shot to the host's path; false, logged, when there is no shot, no path, a
    // relative path or the write fails.
    bool writeShot() const;

    RefPtr<RenderTexture> printTexture_;
    bool isSaved_ = false;
};

}  // namespace nubo
