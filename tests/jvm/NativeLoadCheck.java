// Loads the game's shared library into a real JVM and calls one of its natives,
// the way the app's Java side does.
package com.tavuno.sdk;

public class NativeLoadCheck {
    public static void main(String[] args) {
        if (args.length != 1) {
            System.err.println("usage: NativeLoadCheck /path/to/libzavel.so");
            System.exit(2);
        }
        System.load(args[0]);
        SdkLogin.onLoginResult(0, "desktop login \u4e2d");
        SdkLogin.onLoginResult(1, null);
        SdkLogin.onMusciResult(0);
        SdkLogin.onMusciResult(1);
        // 0 cancels: nothing was pending, nothing quits.
        SdkLogin.onQuitResult(0);
        SdkAnalyze.getDeviceID("jvm-device-\u4e2d");
        System.out.println("jvm check: natives of " + args[0] + " load and answer");
    }
}

class SdkLogin {
    static native void onLoginResult(int code, String text);
    static native void onMusciResult(int value);
    static native void onQuitResult(int answer);
}

class SdkAnalyze {
    static native void getDeviceID(String text);
}
