package org.nubo.host;

/** The library's inspection class, for tests: the game's state and operations by name. */
public final class NuboProbe {
    private NuboProbe() {}

    public static native String state(String field);

    public static native boolean changeScene(int scene);

    public static native String nodeCenter(String name);

    public static native String sdk(String operation, byte[] argument);

    public static native String callHost(String method, String signature, byte[] argument);

    public static native int logCount(String text);
}
