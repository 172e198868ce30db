package org.nubo.host;

import static org.nubo.testing.Checks.check;
import static org.nubo.testing.Checks.equal;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import org.nubo.testing.Checks;
import org.nubo.testing.DataFolder;

/**
 * A host application in a real virtual machine: it loads libnubo, starts the game on the sample
 * pack without a window, drives frames, touches and the advertisement callbacks, and checks
 * what the game called and what it changed. One flow a run: HostTest FLOW CONTENT_DIR.
 */
public final class HostTest {
    static final int CS_LOGO = 1;
    static final int CS_MASK = 4;
    static final int CS_BASKET = 5;
    static final float FRAME = 1 / 60f;
    static final String QUEUED_LOG = "queued to the next frame";
    static final String NOT_RUNNING_LOG = "callback ignored, the game is not running";
    static final String VOID = "()V";
    static final String STRING_RESULT = "()Ljava/lang/String;";

    static String contentDir;

    private HostTest() {}

    public static void main(String[] args) throws Exception {
        System.loadLibrary("nubo");
        String flow = args[0];
        contentDir = args[1];
        try (DataFolder data = new DataFolder()) {
            switch (flow) {
                case "methods" -> everyHostMethod(data);
                case "entrypoints" -> everyEntryPoint(data);
                case "utf8" -> textAcrossTheBoundary(data);
                case "threads" -> callbacksFromOtherThreads(data);
                case "restart" -> stopAndStartAgain(data);
                case "thousandFrames" -> thousandFramesWithAdvertisements(data);
                default -> check(false, "a known flow, not " + flow);
            }
            NuboGame.stop();
        }
        Checks.finish(flow);
    }

    static void start(DataFolder data) {
        check(NuboGame.start(contentDir, data.path(), 720, 1280, 40, 0, 0, 0), "the game starts");
        frames(5);
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            NuboGame.frame(FRAME);
        }
    }

    static String state(String field) {
        return NuboProbe.state(field);
    }

    static String sdk(String operation) {
        return NuboProbe.sdk(operation, null);
    }

    static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    static void scene(int scene) {
        check(NuboProbe.changeScene(scene), "the game switches to scene " + scene);
        frames(2);
    }

    /** Every host method reached through the machine by the game's own operations. */
    static void everyHostMethod(DataFolder data) {
        NuboBridge.installedApps = "com.example.one,com.example.two";
        NuboBridge.picturePath = data.path() + "/shot.png";
        start(data);

        scene(CS_LOGO);
        check(NuboBridge.calls().contains("onAllInit"), "the logo scene calls onAllInit");
        equal("com.example.one,com.example.two", state("AppList"),
                "the app list the host delivers from inside onAllInit");

        NuboBridge.clear();
        scene(CS_MASK);
        List<String> calls = NuboBridge.calls();
        check(calls.indexOf("hideBanner") >= 0
                        && calls.indexOf("hideBanner") < calls.indexOf("showBanner")
                        && calls.indexOf("showBanner") < calls.indexOf("showInterstitial"),
                "a scene change hides the banner, the spa asks for one and an interstitial: "
                        + calls);
        ADBannerManager.onBannerSuccess();
        check(NuboBridge.calls().contains("getBannerHeight"), "a banner on screen asks its height");
        equal("65", state("MainLayerY"), "the main layer lifted by the host's 50 and 15");

        scene(CS_BASKET);
        check(NuboBridge.calls().contains("showSplash"), "the weaving step asks for a splash");

        NuboBridge.clear();
        for (String operation : List.of("showRewardVideo", "showSplash", "onAllInit", "showCommon",
                     "onCommon", "onExit", "hideBanner", "showInterstial")) {
            equal("", sdk(operation), operation + " runs");
        }
        equal("65", sdk("getBannerHeight"), "the banner height the game reads");
        NuboProbe.sdk("onApp", utf8("market://details?id=com.example.one"));
        NuboProbe.sdk("onAppDownload", utf8("market://details?id=com.example.two"));
        equal(List.of("showRewardVideo", "showSplash", "onAllInit", "showCommon", "onCommon",
                      "onExit", "hideBanner", "showInterstitial", "getBannerHeight",
                      "onApp market://details?id=com.example.one",
                      "onDownApp market://details?id=com.example.two"),
                NuboBridge.calls(), "the host methods in the order the game called them");

        // The screenshot's three methods, by the names and signatures its pop-up uses.
        NuboBridge.clear();
        equal(NuboBridge.picturePath, NuboProbe.callHost("getSDPictures", STRING_RESULT, null),
                "the picture path the host names");
        equal("", NuboProbe.callHost("savePrintScreen", VOID, null), "savePrintScreen is found");
        equal("", NuboProbe.callHost("sendEmailPrintScreen", VOID, null),
                "sendEmailPrintScreen is found");
        equal(List.of("getSDPictures", "savePrintScreen", "sendEmailPrintScreen"),
                NuboBridge.calls(), "the screenshot's host calls");
        equal(null, NuboProbe.callHost("getSDPictures", VOID, null),
                "a method asked with another signature is not found");
    }

    static Map<String, String> snapshot() {
        Map<String, String> all = new TreeMap<>();
        for (String field : List.of("BannerVisible", "BannerSuccess", "BannerClose",
                     "BannerCloseTime", "InterstitialSuccess", "RewardVideoSuccess", "AppList",
                     "MainLayerY", "BannerStrip", "MusicVolume", "Scene")) {
            all.put(field, state(field));
        }
        return all;
    }

    /** Every native entry point changes what it should, and only that. */
    static void everyEntryPoint(DataFolder data) {
        start(data);
        scene(CS_MASK);
        equal("true", state("BannerVisible"), "the spa scene asked for a banner");

        ADBannerManager.onBannerSuccess();
        equal("true", state("BannerSuccess"), "onBannerSuccess: loaded");
        equal("true", state("BannerStrip"), "onBannerSuccess: the dark strip shows");
        equal("65", state("MainLayerY"), "onBannerSuccess: the scene lifts");
        ADBannerManager.onBannerClose();
        equal("false", state("BannerVisible"), "onBannerClose: not visible");
        equal("false", state("BannerSuccess"), "onBannerClose: not loaded");
        equal("true", state("BannerClose"), "onBannerClose: closed by the player");
        equal("false", state("BannerCloseTime"), "onBannerClose: the wait begins");
        equal("false", state("BannerStrip"), "onBannerClose: the strip hides");
        equal("0", state("MainLayerY"), "onBannerClose: the scene comes down");
        frames(61 * 60);
        equal("true", state("BannerCloseTime"), "sixty seconds of frames end the wait");

        ADInterstialManager.onInterstitialSuccess();
        equal("true", state("InterstitialSuccess"), "onInterstitialSuccess: ready");
        sdk("showInterstial");
        equal("false", state("InterstitialSuccess"), "showing it uses it up");
        sdk("showRewardVideo");
        equal("0", state("MusicVolume"), "the music is muted for an advertisement");
        ADInterstialManager.onInterstitialCloseComplete();
        equal("1", state("MusicVolume"), "onInterstitialCloseComplete: music back");

        ADRewardVideoManager.onRewardVideoSuccess();
        equal("true", state("RewardVideoSuccess"), "onRewardVideoSuccess: ready");
        equal("true", sdk("isRewardVideoLoader"), "the lock manager sees a video ready");
        sdk("showRewardVideo");
        equal("false", state("RewardVideoSuccess"), "playing it uses it up");
        equal("0", state("MusicVolume"), "muted while the video plays");
        ADRewardVideoManager.onRewardVideoClose();
        equal("1", state("MusicVolume"), "onRewardVideoClose: music back");
        sdk("showRewardVideo");
        ADRewardVideoManager.onRewardVideoCloseComplete();
        equal("1", state("MusicVolume"), "onRewardVideoCloseComplete: music back");

        Map<String, String> before = snapshot();
        ADRewardVideoManager.noNetwork();
        ADRewardVideoManager.isNetwork();
        equal(before, snapshot(), "noNetwork and isNetwork change nothing");

        APPListManager.setAppList("a,b,");
        equal("a,b", state("AppList"), "setAppList splits at commas");
        APPListManager.setAppList(null);
        equal("a,b", state("AppList"), "a null list changes nothing");
        check(NuboProbe.logCount("setAppList without a list") == 1, "a null list is logged");

        touchesAndKeys();
        backgroundAndForeground();
    }

    /** A finger down and up on a node's centre, as the platform reports it; false without it. */
    static boolean tap(String node) {
        String center = NuboProbe.nodeCenter(node);
        if (center == null) {
            return false;
        }
        String[] xy = center.split(",");
        float x = Float.parseFloat(xy[0]);
        float y = Float.parseFloat(xy[1]);
        NuboGame.touch(0, 0, x, y);
        frames(1);
        NuboGame.touch(1, 0, x, y);
        frames(60);
        return true;
    }

    static void touchesAndKeys() {
        // The button bar's settings fold out, then the sound switch among them is tapped.
        String switchBefore = state("SoundSwitch");
        check(tap("set_on"), "the button bar shows its settings button");
        check(tap("music_on"), "the settings hold the sound switch");
        check(!switchBefore.equals(state("SoundSwitch")), "a tap on the sound switch flips it");
        NuboGame.touch(42, 0, 10, 10);
        NuboGame.touch(0, 0, Float.NaN, 10);
        frames(1);
        check(NuboProbe.logCount("touch ignored") == 2, "unknown actions and places are logged");
        String framesBefore = state("Frames");
        NuboGame.back();
        frames(1);
        check(!framesBefore.equals(state("Frames")), "the game runs on after the back key");
    }

    static void backgroundAndForeground() {
        NuboGame.background();
        String framesAway = state("Frames");
        frames(10);
        equal(framesAway, state("Frames"), "no frame runs in the background");
        NuboGame.foreground();
        frames(10);
        equal(Long.parseLong(framesAway) + 10, Long.parseLong(state("Frames")),
                "frames run again in the foreground");
    }

    /** Text with characters of every plane and with broken bytes, both ways. */
    static void textAcrossTheBoundary(DataFolder data) {
        start(data);
        String names = "微信,支付宝,游戏😀盒子";
        APPListManager.setAppList(names);
        equal(names, state("AppList"), "Chinese app names and an emoji come back whole");

        record Case(String name, byte[] bytes, String expected) {}
        byte[] broken = {'i', 'd', '=', (byte) 0xC3, '(', (byte) 0xFF, (byte) 0xF0, (byte) 0x9F,
            (byte) 0x98, (byte) 0x80, (byte) 0xED, (byte) 0xA0, (byte) 0x80, 'x', (byte) 0xE4,
            (byte) 0xB8};
        byte[] withNul = {'a', 0, 'b'};
        List<Case> cases = List.of(
                new Case("a Chinese link", utf8("market://details?id=中文.应用"),
                        "market://details?id=中文.应用"),
                new Case("a link with an emoji", utf8("https://example.com/😀"),
                        "https://example.com/😀"),
                new Case("a link with broken bytes", broken,
                        "id=\uFFFD(\uFFFD😀\uFFFD\uFFFD\uFFFDx\uFFFD"),
                new Case("a link with a NUL byte", withNul, "a\u0000b"),
                new Case("an empty link", new byte[0], ""));
        for (Case c : cases) {
            NuboBridge.clear();
            NuboProbe.sdk("onApp", c.bytes());
            equal(List.of("onApp " + c.expected()), NuboBridge.calls(), c.name());
        }
        NuboBridge.bannerHeight = "５０ 😀";
        equal("15", sdk("getBannerHeight"), "an answer without leading ASCII digits gives 0");
    }

    static void callbacksFromOtherThreads(DataFolder data) throws InterruptedException {
        start(data);
        scene(CS_MASK);
        Thread network = new Thread(() -> {
            ADBannerManager.onBannerSuccess();
            APPListManager.setAppList("x");
            APPListManager.setAppList("y,z");
            ADBannerManager.onBannerClose();
            ADInterstialManager.onInterstitialSuccess();
        });
        network.start();
        network.join();
        equal("5", state("Queued"), "the five callbacks wait for the frame");
        equal("false", state("BannerSuccess"), "nothing ran on the host's thread");
        equal("", state("AppList"), "no app list yet");
        NuboGame.frame(FRAME);
        equal("0", state("Queued"), "the next frame ran them");
        equal("y,z", state("AppList"), "in arrival order: the later list wins");
        equal("true", state("BannerClose"), "in arrival order: the close came after the load");
        equal("0", state("MainLayerY"), "the closed banner lifts nothing");
        equal("true", state("InterstitialSuccess"), "the interstitial is ready");

        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < 4; ++t) {
            final int id = t;
            threads.add(new Thread(() -> {
                for (int i = 0; i < 50; ++i) {
                    APPListManager.setAppList("thread" + id + "," + i);
                }
                ADRewardVideoManager.onRewardVideoSuccess();
            }));
        }
        threads.forEach(Thread::start);
        for (Thread thread : threads) {
            thread.join();
        }
        equal("204", state("Queued"), "every call of four threads is queued");
        NuboGame.frame(FRAME);
        equal("0", state("Queued"), "and all of them ran at the next frame");
        check(state("AppList").endsWith(",49"), "each thread's calls kept their order");
        equal("true", state("RewardVideoSuccess"), "the video is ready");
        equal(1, NuboProbe.logCount(QUEUED_LOG), "one log line says calls are queued, once");
    }

    static void stopAndStartAgain(DataFolder data) throws InterruptedException {
        NuboBridge.installedApps = "com.example.one";
        start(data);
        check(!NuboGame.start(contentDir, data.path(), 720, 1280, 0, 0, 0, 0),
                "a second start while running is refused");
        scene(CS_MASK);
        ADInterstialManager.onInterstitialSuccess();
        NuboGame.stop();
        equal(1, NuboProbe.logCount("jni: game stopped"), "the game stops");

        Thread early = new Thread(ADRewardVideoManager::onRewardVideoSuccess);
        early.start();
        early.join();
        start(data);
        equal("CS_NONE", state("Scene"), "a new run starts with no scene");
        equal("false", state("InterstitialSuccess"), "and with the launch state");
        equal("true", state("RewardVideoSuccess"), "a callback made between runs reaches the next");
        scene(CS_LOGO);
        equal("com.example.one", state("AppList"), "the new run hears the host again");
        NuboGame.stop();

        check(!NuboGame.start("", data.path(), 720, 1280, 0, 0, 0, 0), "no content: refused");
        check(!NuboGame.start(contentDir, data.path(), 0, 1280, 0, 0, 0, 0), "no size: refused");
        check(!NuboGame.start(contentDir, data.path(), 720, 1280, 700, 700, 0, 0),
                "insets larger than the window: refused");
        ADBannerManager.onBannerSuccess();
        NuboGame.frame(FRAME);
        equal(1, NuboProbe.logCount(NOT_RUNNING_LOG), "a callback without a game is dropped");
    }

    static long residentKilobytes() throws IOException {
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        return -1;
    }

    /**
     * A thousand frames full of advertisement flows with large texts both ways: a string that is
     * not released or a reference that is not deleted shows as growth or as a JNI warning.
     */
    static void thousandFramesWithAdvertisements(DataFolder data)
            throws IOException, InterruptedException {
        NuboBridge.bannerHeight = "50" + " ".repeat(64 * 1024);
        StringBuilder apps = new StringBuilder();
        for (int i = 0; i < 200; ++i) {
            apps.append("com.example.app").append(i).append("应用,");
        }
        // The game keeps a record of its recent host calls with their arguments, so the link stays
        // short enough that the record does not hide a real leak.
        byte[] link = utf8("market://details?id=" + "长".repeat(256));
        start(data);
        scene(CS_MASK);
        Runnable flows = () -> {
            sdk("showBanner");
            ADBannerManager.onBannerSuccess();
            ADInterstialManager.onInterstitialSuccess();
            sdk("showInterstial");
            ADInterstialManager.onInterstitialCloseComplete();
            ADRewardVideoManager.onRewardVideoSuccess();
            sdk("showRewardVideo");
            ADRewardVideoManager.onRewardVideoCloseComplete();
            APPListManager.setAppList(apps.toString());
            NuboProbe.sdk("onApp", link);
            NuboGame.frame(FRAME);
            NuboBridge.clear();
        };
        for (int i = 0; i < 200; ++i) {
            flows.run();
        }
        System.gc();
        long before = residentKilobytes();
        for (int i = 0; i < 1000; ++i) {
            flows.run();
            if (i % 100 == 0) {
                // Fifty banner reports from the host's own thread all run in one frame, each
                // asking the banner's height: one native call makes fifty host calls.
                Thread burst = new Thread(() -> {
                    for (int n = 0; n < 50; ++n) {
                        ADBannerManager.onBannerSuccess();
                    }
                });
                burst.start();
                burst.join();
            }
        }
        System.gc();
        long grown = residentKilobytes() - before;
        System.out.println("resident size grew by " + grown + " kB over 1000 frames");
        check(grown < 16 * 1024, "memory stays flat over a thousand frames: grew " + grown + " kB");
        equal("65", state("MainLayerY"), "the banner height still parses");
        equal("200", String.valueOf(state("AppList").split(",").length), "the whole app list");
    }
}
