#pragma once

// The UI layer: widgets, the layout reader and the texture store.
#include "engine/ui/art_catalog.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/texture_source.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_look.h"
