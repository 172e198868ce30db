package org.nubo.host;

public final class APPListManager {
    private APPListManager() {}

    public static native void setAppList(String list);
}
