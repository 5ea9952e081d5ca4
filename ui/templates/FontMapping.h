// Font settings (a colour and a LOGFONT, as kept in lom.ini) and Qt fonts.
//
// A setting becomes a Qt font by its face, height, weight and styles; a font
// chosen in the font chooser goes back into the setting it came from,
// changing only those fields, so a font line round-trips through the chooser.
#ifndef LOM_UI_TEMPLATES_FONTMAPPING_H
#define LOM_UI_TEMPLATES_FONTMAPPING_H

#include <QFont>

#include "settings/FontSetting.h"

namespace lom {

// A negative height is the character height in pixels, a positive one the
// cell height; 0 is the default size. A face the desktop lacks is left to the
// desktop's font matching. The default setting gives a font that sets
// nothing, which a widget takes as "the font of my parent": the desktop's.
QFont FontFromSetting(const FontSetting& setting);
// `base` with the face, height, weight and styles of `font`.
FontSetting SettingFromFont(const QFont& font, FontSetting base);

}  // namespace lom

#endif
