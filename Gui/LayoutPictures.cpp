#include "Gui/LayoutPictures.h"

#include "Gui/ResourcePicture.h"

#include <QIcon>
#include <QLabel>

void LayoutPictures::show(QWidget *screen)
{
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        const QString picture = label->property("picture").toString();
        if (!picture.isEmpty())
            label->setPixmap(ResourcePicture::icon(picture).pixmap(label->minimumSize()));
    }
}
