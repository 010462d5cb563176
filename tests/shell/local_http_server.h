#pragma once
// A one-document HTTP server on 127.0.0.1 for the update and news tests. It can answer
// with a redirect, or send its body one byte at a time like a server that never quite stalls.

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class local_http_server : public QTcpServer
{
public:
    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray location;  // sent as the Location header when not empty
    int trickle_ms = 0;   // when above 0, one byte of the body per this many milliseconds
    int connections = 0;
    int bytes_sent = 0;   // body bytes sent so far

    local_http_server()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->peek(8192).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    answer(socket);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl url(const QString &path = QStringLiteral("/tovueq-update.json")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
        if (!location.isEmpty())
            head += "Location: " + location + "\r\n";
        socket->write(head + "\r\n");
        if (trickle_ms <= 0) {
            socket->write(body);
            bytes_sent += int(body.size());
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer] {
            if (bytes_sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid(bytes_sent, 1));
            ++bytes_sent;
        });
        timer->start(trickle_ms);
    }
};
