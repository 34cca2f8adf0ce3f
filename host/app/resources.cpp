/*
 * Registers the built-in Qt resources once per process, however many callers ask.
 */
#include "app/resources.h"

#include <QtGlobal>

#include <mutex>

static void initHostResources() { Q_INIT_RESOURCE(resources); }

namespace velmora::app {

void ensureResources() {
  static std::once_flag once;
  std::call_once(once, initHostResources);
}

}  // namespace velmora::app
