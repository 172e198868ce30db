package org.nubo.host;

/** A bridge for measuring the boundary: one method with a string each way, and a frame loop. */
public final class BenchBridge {
    private BenchBridge() {}

    public static String echo(String text) {
        return text;
    }

    /** Runs frames the way a host's loop does, from Java. */
    public static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            NuboGame.frame(dt);
        }
    }
}
