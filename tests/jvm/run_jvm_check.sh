#!/usr/bin/env bash
# Loads build/<preset>/source/libzavel.so into a real JVM and calls an exported
# native. Usage: tests/jvm/run_jvm_check.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run_jvm_check.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
lib=$(cd "$build" && pwd)/source/libzavel.so
[ -f "$lib" ] || { echo "jvm check: $lib is missing (build the zavel_native target)"; exit 1; }

jdk=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
javac="$jdk/bin/javac"; java="$jdk/bin/java"
if [ ! -x "$javac" ]; then javac=$(command -v javac); java=$(command -v java); fi

# Every native the Java side calls must be exported under its JNI name.
exported=$(nm -D --defined-only "$lib")
for native in Java_com_tavuno_sdk_SdkLogin_onLoginResult Java_com_tavuno_sdk_SdkLogin_onMusciResult \
              Java_com_tavuno_sdk_SdkLogin_onQuitResult Java_com_tavuno_sdk_SdkAnalyze_getDeviceID; do
  if ! grep -q " T $native\$" <<<"$exported"; then
    echo "jvm check: $native is not exported from $lib"; exit 1
  fi
done

# A sanitized library needs the sanitizer runtimes loaded first, and the JVM's own
# use of SIGSEGV (null checks, safepoints) must stay the JVM's.
if [ "${ZAVEL_JVM_SANITIZED:-OFF}" = "ON" ]; then
  cxx=${ZAVEL_CXX:-c++}
  export LD_PRELOAD="$("$cxx" -print-file-name=libasan.so) $("$cxx" -print-file-name=libubsan.so)"
  export ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0
fi

classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
LD_PRELOAD= "$javac" -d "$classes" "$here/NativeLoadCheck.java"
"$java" -Xcheck:jni -cp "$classes" com.tavuno.sdk.NativeLoadCheck "$lib"
