#include <jni.h>

#include "jni/JniLibrary.h"

// The one symbol the library exports: the machine calls it from System.loadLibrary.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return nubo::JniLibrary::load(vm);
}
