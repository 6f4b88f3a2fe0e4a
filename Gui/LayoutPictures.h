#pragma once

class QWidget;

// Pictures named by a layout resource: an image label there carries the picture's file name in
// its "picture" property and its size as its minimum size. Drawn through QIcon so that dense
// screens get the 2x rendering; a pixmap property of the layout would always take the 1x file.
class LayoutPictures
{
public:
    static void show(QWidget *screen);
};
