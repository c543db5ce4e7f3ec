/*
 * Registers the recorder under the name that scenes and bound calls use, tying each operation name
 * to the method it runs.
 */
#include "engine/media/media_test_util.h"

#include "engine/registration.h"

namespace media_test {

void RegisterRecorder() {
    engine::Register<Recorder>("Tests.Recorder")
        .Operation("Ping", &Recorder::Ping)
        .Operation("TakeBool", &Recorder::TakeBool)
        .Operation("TakeInt", &Recorder::TakeInt)
        .Operation("TakeFloat", &Recorder::TakeFloat)
        .Operation("TakeString", &Recorder::TakeString);
}

}  // namespace media_test
