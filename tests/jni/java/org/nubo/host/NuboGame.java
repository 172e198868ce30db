package org.nubo.host;

/** The game's own native class: start, frames, input and the trips to the background. */
public final class NuboGame {
    private NuboGame() {}

    public static native boolean start(String contentDir, String dataDir, int width, int height,
            int safeTop, int safeBottom, int safeLeft, int safeRight);

    public static native void frame(float dt);

    public static native void touch(int action, int pointerId, float x, float y);

    public static native void back();

    public static native void background();

    public static native void foreground();

    public static native void stop();
}
