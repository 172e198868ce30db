package org.example.sparse;

/** Declares only one of its two callbacks. */
public final class ADBannerManager {
    private ADBannerManager() {}

    public static native void onBannerSuccess();
}
