package org.nubo.testing;

import java.util.Objects;

/** What a host test expects, counted; the process exits non-zero when anything failed. */
public final class Checks {
    private static int passed;
    private static int failed;

    private Checks() {}

    public static void check(boolean condition, String what) {
        if (condition) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED: " + what);
        }
    }

    public static void equal(Object expected, Object actual, String what) {
        check(Objects.equals(expected, actual),
                what + ": expected [" + expected + "] but got [" + actual + "]");
    }

    /** Prints the count and ends the process with the outcome. */
    public static void finish(String flow) {
        System.out.println(flow + ": " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 && passed > 0 ? 0 : 1);
    }
}
