#pragma once

namespace nubo {

// Decides, each time the step map is shown, whether to ask for a rating: the third showing
// counted is the first that may ask, and at most one attempt is made every 120 s. Once the
// player has accepted, attempts still cycle but nothing is shown again, in this run or a later
// one.
class PingFenManager {
public:
    static constexpr int kShowingsBeforePrompt = 2;
    static constexpr float kLockSeconds = 120;

    static PingFenManager* getInstance();

    virtual ~PingFenManager() = default;

    // A prompt attempt happened less than 120 s ago.
    virtual bool getIsChuXian() const { return isChuXian_; }
    virtual void setIsChuXian(bool value) { isChuXian_ = value; }

    // Counts a showing of the step map; returns true when the rating prompt was put up.
    bool check_add_pingfen();
    int getCount() const { return count_; }

    // Back to a fresh launch; for tests.
    void reset();

private:
    PingFenManager() = default;

    int count_ = 0;
    bool isChuXian_ = false;
};

}  // namespace nubo
