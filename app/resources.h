#pragma once

// The resource bundles live in a static library; this registers them before anything reads them.
void mv_init_resources();
