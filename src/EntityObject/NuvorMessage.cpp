/*
 * Builds the one shared message pool on the first call.
 */
#include "EntityObject/NuvorMessage.h"

MsgPool& GetMsgPool() {
    static MsgPool pool(200);
    return pool;
}
