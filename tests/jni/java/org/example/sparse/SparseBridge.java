package org.example.sparse;

/**
 * A host bridge that lacks most methods, has one with another signature than the game's, and
 * throws from the one the game needs an answer of.
 */
public final class SparseBridge {
    static int heightAsked;

    private SparseBridge() {}

    public static String getBannerHeight() {
        ++heightAsked;
        throw new IllegalStateException("no banner here");
    }

    public static void showInterstitial(int which) {
        throw new AssertionError("the game never calls this signature: " + which);
    }

    public static void onAllInit() {}
}
