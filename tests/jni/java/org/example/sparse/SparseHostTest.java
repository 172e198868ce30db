package org.example.sparse;

import static org.nubo.testing.Checks.check;
import static org.nubo.testing.Checks.equal;

import org.nubo.testing.Checks;
import org.nubo.testing.DataFolder;

/**
 * A host in another package whose bridge is incomplete and throws, and which declares only some
 * callback classes: the library binds what there is and the game goes on.
 */
public final class SparseHostTest {
    private SparseHostTest() {}

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            NuboGame.frame(1 / 60f);
        }
    }

    public static void main(String[] args) {
        System.loadLibrary("nubo");
        equal(1, NuboProbe.logCount("loaded for package org.example.sparse"),
                "the library binds the configured package");
        equal(1, NuboProbe.logCount("host class not found: org/example/sparse/APPListManager"),
                "a callback class the host lacks is logged");
        equal(1, NuboProbe.logCount("declares no native onBannerClose"),
                "a callback the host does not declare is logged");
        try (DataFolder data = new DataFolder()) {
            check(NuboGame.start(args[1], data.path(), 720, 1280, 0, 0, 0, 0), "the game starts");
            frames(5);
            for (int scene : new int[] {4, 5, 4}) {
                check(NuboProbe.changeScene(scene), "a step scene builds without the methods");
                frames(5);
            }
            equal(1, NuboProbe.logCount("host method not found: org/example/sparse/SparseBridge.showBanner ()V"),
                    "a missing method is logged once, however often it is called");
            equal(1, NuboProbe.logCount("SparseBridge.showInterstitial ()V"),
                    "a method with another signature is missing too");

            // The start-up reads the height too; count from here.
            int asked = SparseBridge.heightAsked;
            int logged = NuboProbe.logCount("host method threw");
            ADBannerManager.onBannerSuccess();
            ADBannerManager.onBannerSuccess();
            equal(asked + 2, SparseBridge.heightAsked, "the throwing method was called");
            equal(logged + 2, NuboProbe.logCount("host method threw"), "each throw is logged");
            equal(logged + 2, NuboProbe.logCount("IllegalStateException: no banner here"),
                    "with what the exception says");
            equal("15", NuboProbe.state("MainLayerY"), "a throw is no answer: the height is 15");
            String before = NuboProbe.state("Frames");
            frames(10);
            equal(Long.parseLong(before) + 10, Long.parseLong(NuboProbe.state("Frames")),
                    "the game goes on");
            NuboGame.stop();
        }
        Checks.finish("sparse");
    }
}
