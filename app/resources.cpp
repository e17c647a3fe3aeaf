/*
 * Registers the three Qt resource bundles named below, in one call.
 */
#include "resources.h"

#include <QtGlobal>

void mv_init_resources()
{
    Q_INIT_RESOURCE(mycv_res);
    Q_INIT_RESOURCE(mvtavik_About);
    Q_INIT_RESOURCE(mycv_lang);
}
