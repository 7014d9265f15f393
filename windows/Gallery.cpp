/*
 * Works only on the index passed in, keeping no state.
 */
#include "windows/Gallery.h"

int nextGalleryIndex(int index)
{
    const int next = index + 1;
    // 10 steps to 11, which becomes 1.
    return next == 11 ? 1 : next;
}

bool isPhotoVisible(int photo, int index)
{
    return photo == index;
}
