package org.nubo.host;

public final class ADInterstialManager {
    private ADInterstialManager() {}

    public static native void onInterstitialSuccess();

    public static native void onInterstitialCloseComplete();
}
