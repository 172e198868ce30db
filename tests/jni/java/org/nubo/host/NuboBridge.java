package org.nubo.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The host's bridge class: every static method the game calls, each call recorded as its name
 * followed by its argument, answering the way the simulated host does.
 */
public final class NuboBridge {
    private static final List<String> calls = new ArrayList<>();
    /** The answer to getBannerHeight. */
    public static volatile String bannerHeight = "50";
    /** The answer to getSDPictures. */
    public static volatile String picturePath = "";
    /** Delivered with APPListManager.setAppList when the game calls onAllInit. */
    public static volatile String installedApps = "";

    private NuboBridge() {}

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized void clear() {
        calls.clear();
    }

    public static synchronized long count(String call) {
        return calls.stream().filter(call::equals).count();
    }

    public static void showBanner() {
        record("showBanner");
    }

    public static void hideBanner() {
        record("hideBanner");
    }

    public static String getBannerHeight() {
        record("getBannerHeight");
        return bannerHeight;
    }

    public static void showInterstitial() {
        record("showInterstitial");
    }

    public static void showRewardVideo() {
        record("showRewardVideo");
    }

    public static void showSplash() {
        record("showSplash");
    }

    public static void onAllInit() {
        record("onAllInit");
        if (!installedApps.isEmpty()) {
            APPListManager.setAppList(installedApps);
        }
    }

    public static void showCommon() {
        record("showCommon");
    }

    public static void onCommon() {
        record("onCommon");
    }

    public static void onExit() {
        record("onExit");
    }

    public static void onApp(String link) {
        record("onApp " + link);
    }

    public static void onDownApp(String link) {
        record("onDownApp " + link);
    }

    public static String getSDPictures() {
        record("getSDPictures");
        return picturePath;
    }

    public static void savePrintScreen() {
        record("savePrintScreen");
    }

    public static void sendEmailPrintScreen() {
        record("sendEmailPrintScreen");
    }
}
