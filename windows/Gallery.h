#pragma once

// The gallery's two rules, apart from its window.

// The photograph after index: one more, and 1 again after 10 (and after the starting 0).
int nextGalleryIndex(int index);

// Photograph k (1 to 10) is the one on show exactly when the index names it.
bool isPhotoVisible(int photo, int index);
