package org.nubo.host;

public final class ADRewardVideoManager {
    private ADRewardVideoManager() {}

    public static native void onRewardVideoSuccess();

    public static native void onRewardVideoClose();

    public static native void onRewardVideoCloseComplete();

    public static native void noNetwork();

    public static native void isNetwork();
}
