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
        SdkAnalyze.getDeviceID("jvm-device-\u4e2d");
        System.out.println("jvm check: natives of " + args[0] + " load and answer");
    }
}

class SdkLogin {
    static native void onLoginResult(int code, String text);
}

class SdkAnalyze {
    static native void getDeviceID(String text);
}
