/*
 * Declares routines that paint props through the caller's painter, placed by a box or by two end
 * points.
 */
#pragma once

#include <QPainter>
#include <QRectF>

// Props drawn on several pictures.
void paintBeerBottle(QPainter &p, QRectF box, bool withLabelText);
void paintBeerGlass(QPainter &p, QRectF box, bool wheat);
void paintBarrel(QPainter &p, QRectF box);
void paintSausage(QPainter &p, QPointF a, QPointF b, double thickness);
void paintCrate(QPainter &p, QRectF box, int bottles);
