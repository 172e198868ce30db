package org.nubo.host;

public final class ADBannerManager {
    private ADBannerManager() {}

    public static native void onBannerSuccess();

    public static native void onBannerClose();
}
